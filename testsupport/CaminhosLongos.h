#pragma once
// Output paths a person types into a dialog's file field, as long as the file system takes them:
// a name of 250 bytes, one of two-byte characters, a deep folder that brings the path near
// PATH_MAX; and one past PATH_MAX, which the system refuses.
#include <QDir>
#include <QFile>
#include <QString>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace zorv::teste {

struct CaminhoLongo {
    const char* caso;
    QString caminho;
    bool cabe; // the system takes it
};

// The paths under `pasta`, each ending in `extensao` (".html") in a folder of its own; the
// folders of those the system takes are made.
inline std::vector<CaminhoLongo> CaminhosLongos(const QString& pasta, const QString& extensao) {
    const auto bytes = [](const QString& t) { return QFile::encodeName(t).size(); };
    const QString nome = QString(250 - bytes(extensao), u'r') + extensao;
    // Folders of 200 bytes down to the depth that leaves room for the name within PATH_MAX.
    QString funda = pasta + QStringLiteral("funda");
    while (bytes(funda) + 1 + 200 + 1 + bytes(nome) < PATH_MAX - 1)
        funda += QLatin1Char('/') + QString(200, u'p');
    std::vector<CaminhoLongo> r = {
        {"nome de 250 bytes", pasta + QStringLiteral("ascii/") + nome, true},
        {"nome de caracteres de dois bytes",
         pasta + QStringLiteral("acentos/") + QString(120, u'ç') + extensao, true},
        {"caminho perto de PATH_MAX", funda + QLatin1Char('/') + nome, true},
        {"caminho além de PATH_MAX", funda + QStringLiteral("/mais/") + nome + QLatin1Char('/') + nome,
         false},
    };
    for (const CaminhoLongo& c : r) {
        if (c.cabe) EXPECT_TRUE(QDir().mkpath(c.caminho.left(c.caminho.lastIndexOf(u'/')))) << c.caso;
        EXPECT_EQ(bytes(c.caminho) < PATH_MAX, c.cabe) << c.caso << " " << bytes(c.caminho);
    }
    return r;
}

} // namespace zorv::teste
