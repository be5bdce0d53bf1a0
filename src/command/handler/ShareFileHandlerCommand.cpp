#include "command/handler/ShareFileHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/ShareFileHandlerEvent.h"
#include "model/QvliveModelLocator.h"
#include "model/ShareFileAdmission.h"
#include "vo/Room.h"
#include "view/room/UIRoom.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

bool ShareFileHandlerCommand::maySee(const ShareFile &file) const
{
    const auto self = m_model->currentUser();
    return ShareFileAdmission::visibleTo(file.userID(), file.publicFile(), self ? std::optional(self->id()) : std::nullopt,
                                         self && self->userType() == QLatin1String("isAdmin"));
}

void ShareFileHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const QString type = event->type();
    // The room has no current file any more: the record names none (its file is null, as the
    // closing client sends it), and every client leaves the player.
    if (type == ShareFileHandlerEvent::SHARE_FILE_REMOVE_CURRENT_HANDLEREVENT) {
        m_model->setCurrentShareFile(nullptr);
        if (UIRoom *view = HandlerViews::room())
            view->selectPanel(UIRoom::Panel::WhiteBoard);
        return;
    }
    const platform::Value entry = record(event).get(QStringLiteral("shareFile"));
    if (!isPresent(entry))
        return;
    const auto file = ShareFile::parseObject(FieldSource(entry));
    const auto list = m_model->shareFileList();
    const int listed = list->indexWhere([&file](const platform::Value &v) { return idOf(v) == file->id(); });
    const auto self = m_model->currentUser();
    const bool own = self && file->userID() == self->id();
    // A record that lists a file comes from another participant: only files on the room's own
    // hosts, of a type the room lists, are taken.
    const auto room = m_model->currentRoom();
    const auto admitted = [&] { return room && ShareFileAdmission::admit(*file, *room); };

    if (type == ShareFileHandlerEvent::SHARE_FILE_ADD_HANDLEREVENT) {
        if (!maySee(*file) || !admitted())
            return;
        // A file the list holds already is replaced, not listed twice.
        if (listed >= 0)
            list->replace(listed, file->toEventValue());
        else
            list->append(file->toEventValue());
    } else if (type == ShareFileHandlerEvent::SHARE_FILE_REMOVE_HANDLEREVENT) {
        if (listed < 0)
            return;
        list->removeAt(listed);
        list->refresh();
    } else if (type == ShareFileHandlerEvent::SHARE_FILE_PRIVATE_HANDLEREVENT) {
        if (listed < 0)
            return;
        if (own) {
            platform::Value changed = list->at(listed);
            changed.set(QStringLiteral("publicFile"), 0);
            list->replace(listed, changed);
        } else if (!self || self->userType() != QLatin1String("isAdmin")) {
            list->removeAt(listed);
        }
        list->refresh();
    } else if (type == ShareFileHandlerEvent::SHARE_FILE_PUBLIC_HANDLEREVENT) {
        if (listed < 0) {
            if (!admitted())
                return;
            // The notification makes the file public, whatever its record still says.
            file->setPublicFile(1);
            list->append(file->toEventValue());
            return;
        }
        if (own) {
            platform::Value changed = list->at(listed);
            changed.set(QStringLiteral("publicFile"), 1);
            list->replace(listed, changed);
        }
        list->refresh();
    } else if (type == ShareFileHandlerEvent::SHARE_FILE_EDIT_HANDLEREVENT) {
        if (listed < 0)
            return;
        platform::Value changed = list->at(listed);
        changed.set(QStringLiteral("fileName"), ShareFileAdmission::plainName(file->fileName()));
        list->replace(listed, changed);
        list->refresh();
    } else if (type == ShareFileHandlerEvent::SHARE_FILE_ADD_CURRENT_HANDLEREVENT) {
        if (!admitted())
            return;
        m_model->setCurrentShareFile(file);
        UIRoom *view = HandlerViews::room();
        if (view && m_model->SUFFIX_PLAYER_SHARE_FILE().contains(file->fileType()))
            view->selectPanel(UIRoom::Panel::Player);
    }
}
