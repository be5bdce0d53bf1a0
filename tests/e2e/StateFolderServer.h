#pragma once

// A development server of the demo's file that keeps its rooms' state in `folder`: another
// one started on the same folder is the same server after a restart. `cellGraceMs` (above 0)
// is how long its kept cells wait for their occupants.
#include "DevServer.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace e2e {

inline std::unique_ptr<devserver::DevServer> serverOn(const QString &folder, int cellGraceMs = 0)
{
    auto server = std::make_unique<devserver::DevServer>(testsupport::assetsDir());
    EXPECT_TRUE(server->loadDirectory(testsupport::assetsDir() + QStringLiteral("/devserver.json")));
    EXPECT_TRUE(server->useStateFolder(folder));
    if (cellGraceMs > 0)
        server->setRestoredCellGrace(cellGraceMs);
    EXPECT_TRUE(server->start());
    return server;
}

} // namespace e2e
