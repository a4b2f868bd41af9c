#pragma once
#include <QByteArray>
#include <QString>

namespace zorv {

// Windows-1252, the code page of every file the system exchanges (INI files, job files,
// logs, mail) and of the byte-level routines (scrambler, CRC-32). Qt 6.4 has no codec
// for it, so the table is our own.
QString DeWin1252(const QByteArray& bytes);
// Characters with no Windows-1252 code become "?", as the Windows conversion does.
QByteArray ParaWin1252(const QString& text);
// The Windows-1252 code of one character, or -1 when it has none.
int CodigoWin1252(QChar c);
// The character of one code (0-255). The five codes Windows leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number, so every byte round-trips.
QChar CaractereWin1252(unsigned char code);

} // namespace zorv
