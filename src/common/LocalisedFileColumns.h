#pragma once

#include <QIdentityProxyModel>

// The file dialogs' size and date columns in the program's language. Qt's file list writes them
// in the machine's locale whatever the program speaks; through this model they follow Qt's
// default locale, which the program's language sets (the type column follows it already).
// Given to a dialog before it opens: `dialog->setProxyModel(new LocalisedFileColumns(dialog))`.
class LocalisedFileColumns : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
