/*
 * Opens web addresses, mail addresses and local files with the desktop's default handler, after a
 * check. UrlPermitida either turns the text into the address to open or returns an invalid QUrl to
 * refuse it. AbreArquivo and AbreEndereco send every refusal and every failed open through
 * g_aviso, with resource message 73 and the program title. DefineAvisoAbertura lets a test replace
 * g_aviso.
 */
#include "Arquivos.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

#include "Contexto.h"
#include "ServicosShell.h"
#include "Recursos.h"

namespace zorv {
namespace {

void AvisoPadrao(const QString& mensagem, const QString& titulo) {
    // A program without a widget application cannot show a box, so the message goes to the log
    // instead.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning("%s: %s", qUtf8Printable(titulo), qUtf8Printable(mensagem));
        return;
    }
    QWidget* dono = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
    QMessageBox caixa(QMessageBox::Critical, titulo, mensagem, QMessageBox::Ok, dono);
    caixa.exec();
}

// g_aviso is never null, because DefineAvisoAbertura puts AvisoPadrao back when it is given null.
AvisoAbertura g_aviso = &AvisoPadrao;

// The address to hand over, or an invalid one when the text is not something we open.
QUrl UrlPermitida(const QString& texto) {
    // The scheme is a letter followed by letters, digits, "+", "." or "-", then a colon; "HTTPS:"
    // is lowercased and accepted.
    static const QRegularExpression esquema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = esquema.match(texto);
    if (m.hasMatch()) {
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https") && s != QLatin1String("mailto"))
            return {};
        const QUrl url(texto, QUrl::StrictMode);
        if (!url.isValid() || (s == QLatin1String("mailto") ? url.path().isEmpty() : url.host().isEmpty()))
            return {};
        return url;
    }
    // Text with no scheme is taken as a local path; a NUL would cut the C string that stat
    // receives, so such text is refused first.
    if (texto.isEmpty() || texto.contains(QChar(0))) return {};
    struct stat st {};
    if (::stat(QFile::encodeName(texto).constData(), &st) != 0) return {};
    // Only regular files with no execute bit are accepted: mode 0644 passes, while 0755 and
    // folders are refused.
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0111) != 0) return {};
    // A relative path is made absolute against the current folder before it is handed over.
    return QUrl::fromLocalFile(QFileInfo(texto).absoluteFilePath());
}

} // namespace

bool AbreArquivo(const QString& caminho) {
    const QUrl url = UrlPermitida(caminho);
    if (url.isValid() && QDesktopServices::openUrl(url)) return true;
    g_aviso(CarregaResString(73), ctx().g_titulo);
    return false;
}

bool AbreEndereco(const QUrl& url) {
    // Unlike AbreArquivo, this checks only the scheme and not the host or path.
    const QString s = url.scheme().toLower();
    const bool aceito = url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https") ||
                                          s == QLatin1String("mailto"));
    if (aceito && QDesktopServices::openUrl(url)) return true;
    g_aviso(CarregaResString(73), ctx().g_titulo);
    return false;
}

// The previous handler is returned so that a test can put it back when it ends.
AvisoAbertura DefineAvisoAbertura(AvisoAbertura aviso) {
    const AvisoAbertura anterior = g_aviso;
    g_aviso = aviso ? aviso : &AvisoPadrao;
    return anterior;
}

} // namespace zorv
