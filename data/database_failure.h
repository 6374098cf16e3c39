#pragma once

#include "data/db_error.h"

#include <QString>

namespace vt {

class Connection;

// A server or a shared folder that goes away and comes back. A connection that finds its session
// ended opens a new one at its next command when no transaction is open; inside a transaction the
// command fails, and the one after it opens afresh. Until the database can be reached again every
// command fails as MissingDatabase with a Thai text naming the server or the file.

// The failure of a command on `connection` as the window must hear it: the Thai text naming the
// server or file when the session ended under the command, the error itself otherwise.
DbError ClassifiedFailure(Connection& connection, const DbError& error);

// The failure for a database that was open before and cannot be reached just now.
DbError UnreachableError(const Connection& connection);

// The server (host:port/database) or the file the connection works on, as the user knows it.
QString DatabaseWhere(const Connection& connection);

// What a window tells the user when a command it answers with its own message fails: that
// message, unless the database could not be reached or found, or the document was deleted by
// another workstation (the error's text names it), which the user must hear instead.
QString FailureText(const DbError& error, const QString& windowMessage);

namespace db_texts {
inline const QString kServerUnreachable =
    QStringLiteral("ขณะนี้ติดต่อเครื่องแม่ข่ายฐานข้อมูล %1 ไม่ได้ ข้อมูลที่พิมพ์ไว้ยังอยู่ รอสักครู่ แล้วดำเนินการใหม่อีกครั้ง");
inline const QString kFileUnreachable =
    QStringLiteral("ขณะนี้ติดต่อแฟ้มฐานข้อมูล %1 ไม่ได้ ข้อมูลที่พิมพ์ไว้ยังอยู่ รอสักครู่ แล้วดำเนินการใหม่อีกครั้ง");
// The first opening failed: the server's own words follow, for whoever looks after it.
inline const QString kServerNotOpened = QStringLiteral("เปิดฐานข้อมูล %1 บนเครื่องแม่ข่ายไม่ได้ : %2");
} // namespace db_texts

} // namespace vt
