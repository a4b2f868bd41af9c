/*
 * Exercises the stored-media column. CodificaMidia packs a file and its name either in a picture
 * layout (eight-byte header, content, then name) or in a name-prefixed layout (length byte, name,
 * content); the .bmp and .txt cases show the name's ending picks the layout. LeMidia parses either
 * layout, ConteudoMidia extracts the content and GravaMidiaEmArquivo writes it to disk. The tests
 * also check the streaming encoder's piece order and limit, errors on malformed columns, safe file
 * names and executable detection, catching error numbers through teste::NumeroDoErro.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "GErro.h"
#include "MidiaArmazenada.h"

using namespace zorv;

namespace {

// Produces repeatable pseudo-random bytes of any length from a linear congruential sequence,
// keeping bits 16..23 of each state; different seeds give different content.
QByteArray Bytes(qint64 n, int semente = 7) {
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = semente;
    for (qint64 i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(MidiaArmazenada, ArquivoDeCemBytesNoLayoutDeFigura) {
    const QByteArray arquivo = Bytes(100);
    const QByteArray coluna = CodificaMidia(QStringLiteral("/home/u/scan.bmp"), arquivo);
    // Bytes 4..7 hold the content length in little-endian order: 0x64 is 100.
    EXPECT_EQ(coluna.left(8), QByteArray("\x6C\x74\x00\x00\x64\x00\x00\x00", 8));
    EXPECT_EQ(coluna.mid(8, 100), arquivo);
    EXPECT_EQ(coluna.mid(108), QByteArray("scan.bmp"));
    // 8 header bytes + 100 content bytes + 8 name bytes = 116, so the name has neither a length
    // nor a terminator.
    EXPECT_EQ(coluna.size(), 116);

    const MidiaLida m = LeMidia(coluna);
    EXPECT_EQ(m.Nome, QStringLiteral("scan.bmp"));
    // Cabecalho counts the bytes in front of the content.
    EXPECT_EQ(m.Cabecalho, 8);
    EXPECT_EQ(m.Tamanho, 100);
    EXPECT_EQ(ConteudoMidia(coluna), arquivo);
}

TEST(MidiaArmazenada, TipoPelosQuatroUltimosCaracteres) {
    const struct {
        const char* caminho;
        int tipo;
    } casos[] = {{"scan.bmp", 2}, {"X.DIB", 2},  {"a.wmf", 2},       {"foto.jpg", -1}, {"foto.jpeg", 0},
                 {"a.GIF", -1},   {"m.emf", -1}, {"i.ico", -1},      {"c.cur", -1},    {"nota.txt", 0},
                 {"", 0},         {"sem", 0},    {"c:\\d\\a.Bmp", 2}};
    for (const auto& c : casos)
        EXPECT_EQ(TipoMidia(QString::fromLatin1(c.caminho)), c.tipo) << c.caminho;
}

TEST(MidiaArmazenada, ArquivoAnexadoEmPedacosDeTrintaEDoisMil) {
    const struct {
        const char* nome;
        qint64 tamanho;
        QList<qint64> pedacos; // header and name included
    } casos[] = {
        {"scan.bmp", 70000, {8, 6000, 32000, 32000, 8}},
        {"scan.bmp", 64000, {8, 32000, 32000, 8}},
        {"doc.pdf", 32001, {8, 1, 32000}},
        {"a.txt", 5, {6, 5}},
    };
    for (const auto& c : casos) {
        const QByteArray arquivo = Bytes(c.tamanho);
        QList<qint64> vistos;
        QList<QPair<qint64, qint64>> leituras;
        QByteArray coluna;
        CodificaMidia(
            QString::fromLatin1(c.nome), c.tamanho,
            [&](qint64 i, qint64 n) {
                leituras.append({i, n});
                return arquivo.mid(i, n);
            },
            [&](const QByteArray& b) {
                vistos << b.size();
                coluna += b;
            });
        EXPECT_EQ(vistos, c.pedacos) << c.nome << " " << c.tamanho;
        // The remainder is read from the start of the file, so the bytes stay in file order.
        if (!leituras.isEmpty()) EXPECT_EQ(leituras.first().first, 0);
        EXPECT_EQ(ConteudoMidia(coluna), arquivo) << c.nome << " " << c.tamanho;
    }
    // 32768 whole pieces overflow before anything is read or appended.
    bool tocou = false;
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  CodificaMidia(
                      QStringLiteral("grande.bin"), qint64(32768) * 32000,
                      [&](qint64, qint64) {
                          tocou = true;
                          return QByteArray();
                      },
                      [&](const QByteArray&) { tocou = true; });
              }),
              6);
    EXPECT_FALSE(tocou);
    // 32767 whole pieces plus a 31999-byte remainder make 32768 pieces without raising an error.
    EXPECT_EQ(PedacosMidia(qint64(32767) * 32000 + 31999).size(), 32768);
}

TEST(MidiaArmazenada, VoltaInteiroPorArquivoEmAmbosOsLayouts) {
    QTemporaryDir pasta;
    const struct {
        const char* nome;
        qint64 tamanho;
    } casos[] = {{"a.txt", 32001}, {"x.pdf", 32000 * 3 + 5}, {"foto.bmp", 32005}, {"foto.jpg", 64000}};
    for (const auto& c : casos) {
        // Seeding with the size gives each case different content; 32001 and 32005 leave a
        // remainder of one or five bytes and 64000 leaves none.
        const QByteArray arquivo = Bytes(c.tamanho, int(c.tamanho));
        const QByteArray coluna = CodificaMidia(QString::fromLatin1(c.nome), arquivo);
        EXPECT_EQ(LeMidia(coluna).Nome, QString::fromLatin1(c.nome));
        // The same destination is reused, so each write must replace the previous case's larger or
        // smaller file.
        const QString destino = pasta.filePath(QStringLiteral("saida"));
        GravaMidiaEmArquivo(coluna, destino);
        EXPECT_EQ(LeArquivo(destino), arquivo) << c.nome;
    }
}

TEST(MidiaArmazenada, NomesGravadosELidos) {
    // Name-prefixed: trimmed of blanks, cut to 255 characters, in Windows-1252.
    QByteArray c = CodificaMidia(QStringLiteral("/tmp/  notes.txt "), QByteArray("abc"));
    // Blanks are trimmed before the length is taken, so the length byte is 9 for 'notes.txt'.
    EXPECT_EQ(static_cast<uchar>(c.at(0)), 9);
    EXPECT_EQ(c.mid(1, 9), QByteArray("notes.txt"));
    EXPECT_EQ(c.mid(10), QByteArray("abc"));

    const QString longo = QString(296, QLatin1Char('n')) + QStringLiteral(".txt");
    c = CodificaMidia(longo, QByteArray("x"));
    // 296 + 4 = 300 characters are stored behind a length byte of 255, and only the first 255 come
    // back.
    EXPECT_EQ(static_cast<uchar>(c.at(0)), 255);
    EXPECT_EQ(LeMidia(c).Nome, longo.left(255));

    // Picture layout: the name goes whole into the column and comes back cut at 255 bytes.
    const QString longoBmp = QString(296, QLatin1Char('b')) + QStringLiteral(".bmp");
    c = CodificaMidia(longoBmp, QByteArray("px"));
    // 8 header bytes + 2 content bytes + all 300 name bytes, so nothing is cut when writing.
    EXPECT_EQ(c.size(), 8 + 2 + 300);
    EXPECT_EQ(LeMidia(c).Nome, longoBmp.left(255));

    c = CodificaMidia(QStringLiteral("C:\\Fotos\\Ação.jpg"), QByteArray("j"));
    EXPECT_EQ(c.mid(1, 8), QByteArray("A\xE7\xE3o.jpg"));
    EXPECT_EQ(LeMidia(c).Nome, QStringLiteral("Ação.jpg"));

    // A name written with a terminator (or anything after one) ends at the zero byte.
    c = CodificaMidia(QStringLiteral("scan.bmp"), QByteArray("12345"));
    EXPECT_EQ(LeMidia(c + QByteArray("\0lixo", 5)).Nome, QStringLiteral("scan.bmp"));
    const MidiaLida z = LeMidia(QByteArray("\x05"
                                           "a.txt",
                                           6)
                                    .replace(5, 1, QByteArray(1, '\0')) +
                                "dados");
    // The sixth byte is set to zero, which leaves 'a.tx' plus a terminator; the length byte still
    // says 5, so the content begins at 6.
    EXPECT_EQ(z.Nome, QStringLiteral("a.tx"));
    EXPECT_EQ(z.Cabecalho, 6);
}

TEST(MidiaArmazenada, ColunaIncompletaEhErro) {
    // Every malformed column, the empty one included, makes LeMidia raise error 5 instead of
    // returning a partial result.
    const QByteArray casos[] = {
        QByteArray("lt\0\0", 4),               // no length
        QByteArray("lt\0\0\x0A\0\0\0abc", 11), // 10 bytes announced, 3 there
        QByteArray("lt\0\0\x03\0\0\0abc", 11), // no name
        QByteArray("\x0A"
                   "abc",
                   4), // name of 10 announced
        QByteArray("\x00"
                   "abc",
                   4), // empty name
        QByteArray(),
    };
    for (const QByteArray& c : casos)
        EXPECT_EQ(teste::NumeroDoErro([&] { LeMidia(c); }), 5) << c.toHex().toStdString();
}

TEST(MidiaArmazenada, NomeSeguroParaJuntarAPasta) {
    const struct {
        const char* nome;
        const char* seguro;
    } casos[] = {{"../../etc/passwd", "passwd"},
                 {"..\\..\\Windows\\x.exe", "x.exe"},
                 {"..", "midia"},
                 {"/", "midia"},
                 {"a\x01"
                  "b\n"
                  "c.txt",
                  "abc.txt"},
                 {" foto.jpg ", "foto.jpg"},
                 {"Relatório 1.pdf", "Relatório 1.pdf"}};
    // Directory parts are dropped for both kinds of separator, and a name with nothing usable left
    // becomes 'midia'. Control characters are removed and surrounding blanks trimmed.
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoSeguro(QString::fromUtf8(c.nome)), QString::fromUtf8(c.seguro)) << c.nome;
    // In a UTF-8 locale 255 'ã' take 510 bytes, so the name has to be shortened to at most 255
    // encoded bytes while keeping its extension.
    const QString acentos = QString(255, QChar(0xE3)) + QStringLiteral(".jpg");
    const QString s = NomeArquivoSeguro(acentos);
    EXPECT_LE(QFile::encodeName(s).size(), 255);
    EXPECT_TRUE(s.endsWith(QStringLiteral(".jpg")));
}

TEST(MidiaArmazenada, GravacaoSubstituiInteiroOuRelataAFalha) {
    QTemporaryDir pasta;
    const QByteArray coluna = CodificaMidia(QStringLiteral("curto.txt"), QByteArray("curto"));
    const QString destino = pasta.filePath(QStringLiteral("curto.txt"));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'X'));
    }
    GravaMidiaEmArquivo(coluna, destino);
    // The earlier 1000-byte file is replaced whole, so no trailing X bytes remain after the five
    // new ones.
    EXPECT_EQ(LeArquivo(destino), QByteArray("curto"));

    // A private copy: owner read and write only, never executable, even over an existing file.
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther);
    GravaMidiaEmArquivo(coluna, destino, true);
    // The mask keeps only permission bits, and ReadUser and WriteUser appear because Qt reports
    // the current user's access next to the owner's.
    EXPECT_EQ(QFileInfo(destino).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(LeArquivo(destino), QByteArray("curto"));

    EXPECT_EQ(
        teste::NumeroDoErro([&] { GravaMidiaEmArquivo(coluna, pasta.filePath(QStringLiteral("nao/existe.txt"))); }),
        76);
    EXPECT_NE(teste::NumeroDoErro([&] { GravaMidiaEmArquivo(coluna, pasta.path()); }), 0);
    EXPECT_NE(teste::NumeroDoErro([&] { GravaMidiaEmArquivo(coluna, pasta.path(), true); }), 0);
}

TEST(MidiaArmazenada, TiposQueRodamComoProgramaSaoReconhecidos) {
    QTemporaryDir pasta;
    const struct {
        const char* nome;
        QByteArray conteudo;
        bool executavel;
    } casos[] = {
        {"setup.exe", QByteArray("MZ\x90\0", 4), true},
        {"instala.sh", "echo oi\n", true},
        {"atalho.desktop", "[Desktop Entry]\nExec=xterm\n", true},
        {"script.py", "print(1)\n", true},
        {"virus.JS", "alert(1)", true},
        {"foto.jpg",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01",
                    7) +
             QByteArray(64, '\0'),
         true},
        {"nota.txt", "#!/bin/sh\nrm -rf ~\n", true},
        {"nota.txt", "lembrete de compra\n", false},
        {"orcamento.pdf", "%PDF-1.4\n", false},
        {"foto.jpg", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), false},
        {"planilha.xls", QByteArray("\xD0\xCF\x11\xE0", 4), false},
    };
    // Detection goes by extension, in any case as virus.JS shows, and also by content, so an
    // executable header under a .jpg name or a '#!' script under a .txt name still counts.
    for (const auto& c : casos) {
        const QString arq = pasta.filePath(QString::fromLatin1(c.nome));
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        EXPECT_EQ(TipoExecutavel(arq), c.executavel) << c.nome;
    }
}
