/*
 * Checks that ImprimeTexto writes raw print jobs to a file through RawPrintSink::Arquivo. Every
 * job's bytes begin with kInicio, or with a ResetCode the caller sets. Accented letters print as
 * the base letter, a backspace and a mark, and MontaInfo renders the page buffer that Say fills. A
 * job is ended by EndDoc or thrown away by KillDoc, and failures come back as GErro numbers.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "GErro.h"
#include "ImprimeTexto.h"

using namespace zorv;

namespace {

// A missing or unreadable file reads as an empty array, so a job that left no file fails the
// comparisons below instead of aborting the test.
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The length is given because the bytes hold a zero byte, where a plain C string would end. The
// literal is split where a hex escape would otherwise swallow the next character.
const QByteArray kInicio("\x1b@\x1b"
                         "2\x1b"
                         "CB\x12\x1bk\x01\x1bx\x00\x1bP",
                         16);

// Members start in declaration order: dir exists before arquivo names a file inside it, and the
// printer is built with that path.
struct ImpressoraArquivo {
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("saida.prn"));
    ImprimeTexto impressora{RawPrintSink::Arquivo(arquivo)};
};

} // namespace

TEST(ImprimeTexto, BytesDeUmTrabalho) {
    struct Caso {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {QStringLiteral("São João"), QByteArray("Sa\b~o Joa\b~o")},
        {QStringLiteral("Á"), QByteArray("A\b'")},
        {QStringLiteral("1ª 2º 3°"), QByteArray("1\xa6 2\xa7 3\xa7")},
        {QStringLiteral("ÀÈàèÁÉÍÓÚáéíóúÇçÂÊÔâêôÃÑÕãñõÜü"),
         QByteArray("A\b`E\b`a\b`e\b`A\b'E\b'I\b'O\b'U\b'a\b'e\b'i\b'o\b'u\b'C\b,c\b,A\b^E\b^O\b^a\b^e\b^o\b^"
                    "A\b~N\b~O\b~a\b~n\b~o\b~U\b\"u\b\"")},
        {QStringLiteral("€ fim\r\n"), QByteArray("\x80 fim\r\n")},
    };
    // Each case gets a fresh printer and file, so each expected output is kInicio followed by that
    // case's bytes alone; for example, Á becomes A, a backspace and an apostrophe.
    for (const Caso& c : casos) {
        ImpressoraArquivo t;
        t.impressora.Imprime(c.texto);
        t.impressora.EndDoc();
        EXPECT_EQ(Le(t.arquivo), kInicio + c.bytes) << c.texto.toStdString();
    }
}

TEST(ImprimeTexto, CadaTrabalhoComecaComAInicializacao) {
    ImpressoraArquivo t;
    t.impressora.Imprime(QVariantList{QStringLiteral("a"), 12, QStringLiteral("b")});
    t.impressora.Imprime(QStringLiteral("c"));
    t.impressora.EndDoc();
    t.impressora.Imprime(QStringLiteral("d"));
    t.impressora.EndDoc();
    // The list's items print one after another, with 12 as its digits, and everything up to EndDoc
    // is one job; the second job starts with kInicio again.
    EXPECT_EQ(Le(t.arquivo), kInicio + "a12bc" + kInicio + "d");

    // A reset code of the caller's replaces the default one; MaxLinhas builds the default.
    t.impressora.SetMaxLinhas(72);
    // The default start code carries the line count at index 6.
    EXPECT_EQ(ImprimeTexto::CodigoInicial(72).at(6), QChar(72));
    t.impressora.ResetCode = QStringLiteral("\x1b@");
    t.impressora.Imprime(QStringLiteral("e"));
    t.impressora.EndDoc();
    EXPECT_TRUE(Le(t.arquivo).endsWith(QByteArray("d\x1b@e")));
    // Both 128 and 0 are refused with error 5, while 72 was accepted above.
    EXPECT_EQ(teste::NumeroDoErro([&] { t.impressora.SetMaxLinhas(128); }), 5);
    EXPECT_EQ(teste::NumeroDoErro([&] { t.impressora.SetMaxLinhas(0); }), 5);
}

TEST(ImprimeTexto, BufferDePagina) {
    ImpressoraArquivo t;
    // An empty page renders as a lone form feed.
    EXPECT_EQ(t.impressora.MontaInfo(), QString(QChar(12)));
    long linha = 70, coluna = 3;
    t.impressora.Say(linha, coluna, QStringLiteral("ção"));
    EXPECT_EQ(linha, 0);
    long l2 = 2, c2 = 78;
    t.impressora.Say(l2, c2, QStringLiteral("xyz")); // cut at the line's width
    long l3 = 2, c3 = 90;
    t.impressora.Say(l3, c3, QStringLiteral("AB")); // a column outside becomes 0
    EXPECT_EQ(c3, 0);
    EXPECT_EQ(t.impressora.MontaInfo(), QStringLiteral("   c\b,a\b~o\r\n\r\nAB") + QString(76, QLatin1Char(' ')) +
                                            QStringLiteral("xy") + QChar(12));
}

TEST(ImprimeTexto, FalhasDaImpressora) {
    // A write the device does not take whole.
    ImprimeTexto cheia(RawPrintSink::Arquivo(QStringLiteral("/dev/full")));
    // /dev/full rejects the write, and the printer reports it as kErroImprimirDados.
    EXPECT_EQ(teste::NumeroDoErro([&] { cheia.Imprime(QStringLiteral("x")); }), kErroImprimirDados);

    // A job that cannot start: the write fails and a later one tries again.
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("nao_existe"));
    ImprimeTexto semPasta(RawPrintSink::Arquivo(pasta + QStringLiteral("/saida.prn")));
    EXPECT_EQ(teste::NumeroDoErro([&] { semPasta.Imprime(QStringLiteral("x")); }), kErroImprimirDados);
    ASSERT_TRUE(QDir().mkpath(pasta));
    semPasta.Imprime(QStringLiteral("x"));
    semPasta.EndDoc();
    // The failed attempt left nothing behind: the file holds one job only.
    EXPECT_EQ(Le(pasta + QStringLiteral("/saida.prn")), kInicio + "x");

    try {
        ImprimeTexto t(RawPrintSink::Cups());
        t.SetNomeDevice(QStringLiteral("fila_que_nao_existe"));
        // Reached only when SetNomeDevice does not throw for a queue that CUPS does not have.
        ADD_FAILURE() << "a printer that does not exist was opened";
    } catch (const GErro& e) {
        EXPECT_EQ(e.Numero(), kErroAbrirImpressora);
        EXPECT_TRUE(e.Descricao().startsWith(QStringLiteral("Erro ao abrir impressora: ")));
    }
}

TEST(ImprimeTexto, TrabalhoCanceladoNaoDeixaNada) {
    ImpressoraArquivo t;
    t.impressora.Imprime(QStringLiteral("primeira"));
    t.impressora.EndDoc();
    t.impressora.Imprime(QStringLiteral("metade de uma página"));
    t.impressora.KillDoc();
    // KillDoc drops the unfinished job entirely, and the next job opens with kInicio again.
    EXPECT_EQ(Le(t.arquivo), kInicio + "primeira");
    t.impressora.Imprime(QStringLiteral("outra"));
    t.impressora.EndDoc();
    EXPECT_EQ(Le(t.arquivo), kInicio + "primeira" + kInicio + "outra");
}
