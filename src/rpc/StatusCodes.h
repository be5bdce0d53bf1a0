#pragma once

#include <QString>

// The connection status codes the connection commands act on.
namespace StatusCodes {
inline const QString SUCCESS = QStringLiteral("NetConnection.Connect.Success");
inline const QString REJECTED = QStringLiteral("NetConnection.Connect.Rejected");
inline const QString FAILED = QStringLiteral("NetConnection.Connect.Failed");
inline const QString CLOSED = QStringLiteral("NetConnection.Connect.Closed");
inline const QString STREAM_CONNECT_SUCCESS = QStringLiteral("NetStream.Connect.Success");
} // namespace StatusCodes
