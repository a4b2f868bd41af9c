/*
 * Finds the program's folders and reads regional settings. DiretorioCasa and PastaDoServico take
 * the argument that follows "--dir" and fall back when there is none. LocalizaArquivoInstalado
 * returns the first regular file in the list that LugaresInstalacao builds. The decimal separator
 * and the date order come from the system locale unless FixaRegional has pinned them in
 * g_regional_fixo; LiberaRegional clears that pin.
 */
#include "Ambiente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <optional>

namespace zorv {
namespace {

struct RegionalFixo {
    QString separador;
    OrdemData ordem;
};
std::optional<RegionalFixo> g_regional_fixo;

} // namespace

QString DiretorioCasa(const QStringList& argumentos) {
    QString dir;
    const int i = argumentos.indexOf(QStringLiteral("--dir"));
    // A "--dir" given as the last argument, or followed by an empty value, falls through to
    // ZORV_HOME.
    if (i >= 0 && i + 1 < argumentos.size()) dir = argumentos.at(i + 1);
    if (dir.isEmpty()) dir = qEnvironmentVariable("ZORV_HOME");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
        dir = base + QStringLiteral("/zorv");
    }
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    QDir().mkpath(dir);
    return dir;
}

QString PastaDoServico(const QStringList& argumentos, const QString& padrao, const QString& base) {
    const qsizetype i = argumentos.indexOf(QStringLiteral("--dir"));
    QString dir = i >= 0 && i + 1 < argumentos.size() ? argumentos.at(i + 1) : QString();
    if (dir.isEmpty()) dir = padrao;
    // absoluteFilePath keeps an absolute dir as it is and joins a relative one to base; for
    // example, base /srv and dir ../x give /x after cleanPath.
    return QDir::cleanPath(QDir(base).absoluteFilePath(dir));
}

QStringList LugaresInstalacao(const QString& home) {
    QStringList lugares;
    if (!home.isEmpty()) lugares << home;
    const QString share = qEnvironmentVariable("ZORV_SHARE_DIR");
    if (!share.isEmpty()) lugares << share;
    // Without an application object the executable's folder is unknown, so only the home folder
    // and ZORV_SHARE_DIR are listed.
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        lugares << QDir::cleanPath(exe + QStringLiteral("/../share/zorv")) << exe;
    }
    return lugares;
}

QString LocalizaArquivoInstalado(const QString& home, const QString& nome) {
    for (const QString& lugar : LugaresInstalacao(home)) {
        const QFileInfo fi(QDir(lugar).filePath(nome));
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    return {};
}

QString NomeComputador() {
    return QSysInfo::machineHostName();
}

QString SeparadorDecimalRegional() {
    if (g_regional_fixo) return g_regional_fixo->separador;
    return QLocale::system().decimalPoint();
}

OrdemData OrdemDataRegional() {
    if (g_regional_fixo) return g_regional_fixo->ordem;
    // The first index of each letter decides. For "M/d/yy", lowered to "m/d/yy", m is 0 and d is
    // 2, which gives MDY. Any order where y does not lead and m does not come before d gives DMY.
    const QString f = QLocale::system().dateFormat(QLocale::ShortFormat).toLower();
    const auto d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('m')),
               y = f.indexOf(QLatin1Char('y'));
    if (y >= 0 && y < m && y < d) return OrdemData::YMD;
    if (m >= 0 && m < d) return OrdemData::MDY;
    return OrdemData::DMY;
}

void FixaRegional(const QString& separadorDecimal, OrdemData ordem) {
    g_regional_fixo = RegionalFixo{separadorDecimal, ordem};
}

void LiberaRegional() {
    g_regional_fixo.reset();
}

} // namespace zorv
