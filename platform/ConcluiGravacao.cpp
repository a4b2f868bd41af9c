#include "ConcluiGravacao.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorv {

namespace {

// Takes back a file whose bytes did not all reach it.
void Descarta(QFileDevice& arquivo, QSaveFile* salvo) {
    if (salvo) {
        // A cancelled file is thrown away by commit() instead of being put in place.
        salvo->cancelWriting();
        salvo->commit();
        return;
    }
    arquivo.close();
    const QFileInfo info(arquivo.fileName());
    if (info.isFile()) QFile::remove(info.canonicalFilePath());
}

} // namespace

bool ConcluiGravacao(QFileDevice& arquivo, bool escrito, QString* erro) {
    if (!arquivo.isOpen()) {
        if (erro) *erro = arquivo.errorString();
        return false;
    }
    auto* salvo = qobject_cast<QSaveFile*>(&arquivo);
    if (escrito && arquivo.flush() && arquivo.error() == QFileDevice::NoError) {
        // A commit that fails removes its temporary file itself.
        if (salvo) {
            if (salvo->commit()) return true;
            if (erro) *erro = salvo->errorString();
            return false;
        }
        arquivo.close();
        if (arquivo.error() == QFileDevice::NoError) return true;
    }
    if (erro) *erro = arquivo.errorString();
    Descarta(arquivo, salvo);
    return false;
}

} // namespace zorv
