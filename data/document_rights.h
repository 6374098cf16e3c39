#pragma once

#include <QSet>
#include <QString>

namespace vt {

// Which saved documents the logged-in clerk may change, lines included. Levels 1 to 3 change any
// document. Above level 3 a clerk builds only the documents made in this window since it opened;
// every other document is issued and stays as it is. Asked again by every command: the level may
// have dropped (a logout) since the buttons were set.
class DocumentRights
{
public:
    // Levels 1 to 3: editing and deleting saved documents at all.
    static bool mayChangeIssued();

    // A document this window has just made.
    void madeHere(const QString& number);
    bool mayChange(const QString& number) const;

private:
    QSet<QString> madeHere_;
};

} // namespace vt
