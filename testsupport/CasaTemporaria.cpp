/*
 * Gives each test its own home folder. The constructor copies ZORV.RES and ZORV.XML from the
 * shared folder when they exist, then resets the program-wide context and points its folder, ini,
 * structure and resource paths into the temporary folder. The destructor resets the context again.
 */
#include "CasaTemporaria.h"

#include <QDir>
#include <QFile>

#include "Contexto.h"

namespace zorv::teste {

QString DiretorioCompartilhado() { return qEnvironmentVariable("ZORV_SHARE_DIR"); }
QString DiretorioFontes() { return qEnvironmentVariable("ZORV_SOURCE_DIR"); }

CasaTemporaria::CasaTemporaria() {
    for (const char* nome : {"ZORV.RES", "ZORV.XML"}) {
        const QString origem = QDir(DiretorioCompartilhado()).filePath(QLatin1String(nome));
        if (QFile::exists(origem)) QFile::copy(origem, Arquivo(QLatin1String(nome)));
    }
    Contexto& c = ctx();
    // The reset comes first, so no field set by an earlier test survives.
    c = Contexto{};
    c.g_dir_app = Dir();
    c.g_ini = Arquivo(QStringLiteral("ZORV.INI"));
    c.ArquivoEstrutura = Arquivo(QStringLiteral("ZORV.XML"));
    c.ArquivoRecursos = Arquivo(QStringLiteral("ZORV.RES"));
    c.g_estacao = QStringLiteral("TESTE - ");
}

CasaTemporaria::~CasaTemporaria() { ctx() = Contexto{}; }

QString CasaTemporaria::Dir() const { return dir_.path() + QLatin1Char('/'); }

QString CasaTemporaria::Arquivo(const QString& nome) const { return dir_.filePath(nome); }

} // namespace zorv::teste
