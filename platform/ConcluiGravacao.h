#pragma once
#include <QFileDevice>
#include <QString>

namespace zorv {

// Ends the writing of a file and answers whether every byte reached it; `escrito` is the
// writer's own word on its writes (false when one of them fell short).
//
// A QSaveFile is put in place only when whole: Qt 6.4's commit() renames the new file over the
// name even when the last flush of its buffer failed (a full disk, a file-size limit), so the
// buffer is flushed and its error looked at first; on failure the temporary file beside the name
// is removed and the name keeps what it had. Any other file (written in place) is flushed and
// closed; on failure the regular file the name leads to is removed, never left cut short (a
// device or pipe the bytes went to stays). On failure `erro`, when given, says why.
bool ConcluiGravacao(QFileDevice& arquivo, bool escrito = true, QString* erro = nullptr);

} // namespace zorv
