#pragma once
#include <QString>
#include <QTemporaryDir>

namespace zorv::teste {

// A fresh home folder for one test: the built ZORV.RES and ZORV.XML copied in, and the
// program-wide context pointing at it. The folder goes away with the object.
class CasaTemporaria {
public:
    CasaTemporaria();
    ~CasaTemporaria();
    QString Dir() const; // with a trailing "/"
    QString Arquivo(const QString& nome) const;

private:
    QTemporaryDir dir_;
};

// Folder of the built resources (ZORV.RES, ZORV.XML) and of the source tree.
QString DiretorioCompartilhado();
QString DiretorioFontes();

} // namespace zorv::teste
