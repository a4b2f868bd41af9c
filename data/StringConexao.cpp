/*
 * Builds connection strings from templates holding placeholders. PartesConexao takes the template
 * apart at ";", drops the parts that do not apply, splits each remaining part at its first "=",
 * and fills each half with Preenche. TextoConexao joins the parts for display, and ProcuraParte
 * finds one part by key.
 */
#include "StringConexao.h"

#include "Textos.h"

namespace zorv {

namespace {

// Fills every placeholder of a template text in one pass; inserted settings are not scanned.
QString Preenche(const QString& texto, const ValoresConexao& v) {
    // Placeholders match without regard to case, tried in this order; the first that fits wins.
    const std::pair<const char*, QString> marcas[] = {
        {"[PROVIDER]", v.Provider},
        {"[DRIVER]", v.Driver},
        {"[SERVER]", v.Server},
        {"[USER]", v.Username},
        {"[PASSWORD]", v.Password},
        {"[DATABASE]", v.DataBaseName},
        {"[TRUSTED]", v.TrustedConnection ? QStringLiteral("yes") : QStringLiteral("no")},
        {"[DIALECT]", QString::number(v.Dialeto)},
        {"[PATH]", v.DataBaseDir},
    };
    QString saida;
    qsizetype i = 0;
    // A filled value is appended and never scanned again, so a password "a[USER]" stays literal;
    // an unknown "[X]" is copied as is.
    while (i < texto.size()) {
        bool trocou = false;
        if (texto.at(i) == QLatin1Char('[')) {
            for (const auto& [marca, valor] : marcas) {
                const QLatin1String m(marca);
                if (QStringView(texto).mid(i, m.size()).compare(m, Qt::CaseInsensitive) == 0) {
                    saida += valor;
                    i += m.size();
                    trocou = true;
                    break;
                }
            }
        }
        if (!trocou) saida += texto.at(i++);
    }
    return saida;
}

} // namespace

QList<ParteConexao> PartesConexao(const QString& modelo, const ValoresConexao& valores, bool connectOnly) {
    QList<ParteConexao> partes;
    QString resto = modelo;
    while (!resto.isEmpty()) {
        // Takes the next part off the front of resto; an empty part, as from ";;", is skipped.
        QString parte = ProximoToken(resto, QStringLiteral(";"), 0);
        if (parte.isEmpty()) continue;
        // Only a value that is exactly a placeholder decides a drop, e.g. "Password=[PASSWORD]".
        const QString valorMarca = ProximoToken(parte, QStringLiteral("="), 2).toUpper();
        if (valores.TrustedConnection) {
            if (valorMarca == QLatin1String("[PASSWORD]") || valorMarca == QLatin1String("[USER]")) continue;
        } else if (valores.Password.isEmpty() && valorMarca == QLatin1String("[PASSWORD]")) {
            continue;
        }
        if (connectOnly && valorMarca == QLatin1String("[DATABASE]")) continue;
        // The split comes before filling, so an "=" inside a setting never moves it.
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        ParteConexao p;
        // With no "=", the whole part is the key and SemIgual keeps TextoConexao from adding one.
        if (igual < 0) {
            p.Chave = Preenche(parte, valores);
            p.SemIgual = true;
        } else {
            p.Chave = Preenche(parte.left(igual), valores);
            p.Valor = Preenche(parte.mid(igual + 1), valores);
        }
        partes.append(p);
    }
    return partes;
}

QString TextoConexao(const QList<ParteConexao>& partes) {
    QStringList textos;
    for (const ParteConexao& p : partes)
        textos.append(p.SemIgual ? p.Chave : p.Chave + QLatin1Char('=') + p.Valor);
    return textos.join(QLatin1Char(';'));
}

// The pointer points into partes and lasts only while the list is unchanged; only the key is
// trimmed.
const ParteConexao* ProcuraParte(const QList<ParteConexao>& partes,
                                 std::initializer_list<const char*> chaves) {
    for (const ParteConexao& p : partes)
        for (const char* c : chaves)
            if (p.Chave.trimmed().compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// [PATH] joins [DATABASE] with no separator, so DataBaseDir must end in one.
QString ModeloConexaoSQLite() {
    return QStringLiteral("Data Source=[PATH][DATABASE]");
}

QString ModeloConexaoPostgreSQL() {
    return QStringLiteral("Host=[SERVER];Port=5432;Database=[DATABASE];User ID=[USER];Password=[PASSWORD]");
}

} // namespace zorv
