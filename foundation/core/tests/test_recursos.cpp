/*
 * Tests the resource file: GravadorRecursos builds a file of texts and pictures under a
 * four-letter key, and the reader opens it from ctx().ArquivoRecursos and finds each entry by
 * hashing its id into a table of 12-byte slots. The first slot holds the header, whose first field
 * is the slot count, so entries live in slots 2 to N and probing wraps from N back to 2.
 * RecursosTeste sends the reader's warnings into g_avisos, and after each test it closes the file
 * and restores the previous warning handler. Its helpers write a built file or raw bytes over the
 * home's file, and read or patch little-endian int32 fields inside a slot. Other tests cover the
 * writer's refusals, its text source and pictures folder, a write that runs out of disk, and the
 * shipped file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "GErro.h"
#include "GravadorRecursos.h"
#include "LimiteDeArquivo.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// Collects each warning the reader emits, so tests can count messages or compare their exact text.
// SetUp empties it before every test.
QStringList g_avisos;
void GuardaAviso(const QString& m) {
    g_avisos.append(m);
}

class RecursosTeste : public ::testing::Test {
protected:
    void SetUp() override {
        g_avisos.clear();
        // The previous handler is kept so that TearDown can put it back once the test is done.
        anterior_ = DefineAvisoRecursos(&GuardaAviso);
    }
    void TearDown() override {
        // Closing first also deletes any picture the test extracted to disk, and the next test
        // starts from a closed reader.
        FechaArquivoRecursos();
        DefineAvisoRecursos(anterior_);
    }
    // Writes the fixture over the home folder's ZORV.RES and opens it.
    void Abre(const GravadorRecursos& g) {
        g.Grava(ctx().ArquivoRecursos);
        ASSERT_TRUE(AbreArquivoRecursos());
    }
    // Writes raw bytes so a test can open a deliberately damaged file. Truncate ensures a shorter
    // content leaves no tail of the previous file.
    void AbreBytes(const QByteArray& bytes) {
        QFile f(ctx().ArquivoRecursos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(AbreArquivoRecursos());
    }
    // Every slot field is a little-endian int32. Within a slot, offset 0 holds the length, 4 the
    // position and 8 the id.
    static qint32 Int32(const QByteArray& b, qsizetype pos) {
        return qFromLittleEndian<qint32>(b.constData() + pos);
    }
    static void PoeInt32(QByteArray& b, qsizetype pos, qint32 v) {
        qToLittleEndian<qint32>(v, b.data() + pos);
    }
    // Slots are counted from 1, and slot 1 starts at byte 0 because it is the header. Slot(6) is
    // byte 60.
    static qsizetype Slot(int s) { return static_cast<qsizetype>(s - 1) * 12; }

    teste::CasaTemporaria casa;
    AvisoRecursos anterior_ = nullptr;
};

// A value of i*7 alone would repeat every 256 bytes. Adding i/256 shifts each 256-byte block, so a
// chunk copied from the wrong place would not compare equal.
QByteArray Padrao(qsizetype n) {
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return b;
}

// A square of one colour in PNG format, so a test can check both the decoded size and a pixel.
QByteArray Png(int lado, QColor cor) {
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// An icon file holding one image of each size (single-image icons from Qt's writer, merged).
QByteArray IconeDeVariosTamanhos(const QList<int>& lados) {
    // Each single-image icon from Qt has a 6-byte header followed by one 16-byte directory entry.
    // In that entry, offset 8 gives the image's byte size and offset 12 its position.
    QList<QByteArray> imagens;
    for (int lado : lados) {
        QImage img(lado, lado, QImage::Format_ARGB32);
        // The red channel depends on the side, so the merged images differ in content as well as
        // in size.
        img.fill(QColor(lado, 0, 0));
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, "ico");
        // If Qt cannot write an icon, the result is empty, and the caller stops on
        // ASSERT_FALSE(ico.isEmpty()).
        if (!w.write(img)) return {};
        const qint32 tamanho = qFromLittleEndian<qint32>(b.constData() + 6 + 8);
        const qint32 posicao = qFromLittleEndian<qint32>(b.constData() + 6 + 12);
        imagens.append(b.mid(6, 16) + b.mid(posicao, tamanho));
    }
    QByteArray ico(6, '\0');
    // Type 1 at offset 2 marks an icon, and offset 4 holds the image count.
    qToLittleEndian<quint16>(1, ico.data() + 2);
    qToLittleEndian<quint16>(static_cast<quint16>(imagens.size()), ico.data() + 4);
    // The first image's data starts after the header and all directory entries. For three images
    // that is 6 + 48 = 54.
    qint32 posicao = 6 + 16 * static_cast<qint32>(imagens.size());
    QByteArray dados;
    for (const QByteArray& im : imagens) {
        QByteArray entrada = im.left(16);
        // Each copied entry gets its new data position, and the position then moves past that
        // image's data.
        qToLittleEndian<qint32>(posicao, entrada.data() + 12);
        ico += entrada;
        dados += im.mid(16);
        posicao += static_cast<qint32>(im.size() - 16);
    }
    return ico + dados;
}

} // namespace

// The start slot is 5*id mod N, and a result of 0 or 1 is raised to 2 because slot 1 is the
// header. For N = 7, id 4 gives 20 mod 7 = 6.
TEST_F(RecursosTeste, HashStartsAtFiveTimesIdModuloN) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.DefineSlots(7);
    Abre(g);
    EXPECT_EQ(SlotsRecursos(), 7);
    EXPECT_EQ(HashRecurso(1), 5);
    EXPECT_EQ(HashRecurso(7), 2); // 35 mod 7 = 0, raised to 2
    EXPECT_EQ(HashRecurso(3), 2); // 15 mod 7 = 1, raised to 2
    EXPECT_EQ(HashRecurso(4), 6);
    // -5 mod 7 is negative in C++, and this negative start is also raised to 2.
    EXPECT_EQ(HashRecurso(-1, 7), 2);
    EXPECT_EQ(HashRecurso(1000160, 4001), static_cast<int>((5LL * 1000160) % 4001));
}

// Ids 4, 11 and 18 give 20, 55 and 90, all 6 mod 7. So 4 takes slot 6, 11 takes slot 7, and 18
// wraps past the last slot to slot 2.
TEST_F(RecursosTeste, ProbingWrapsFromTheLastSlotToSlotTwo) {
    // With N = 7, ids 4, 11 and 18 all start at slot 6.
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.DefineSlots(7);
    g.AdicionaTexto(4, QStringLiteral("quatro"));
    g.AdicionaTexto(11, QStringLiteral("onze"));
    g.AdicionaTexto(18, QStringLiteral("dezoito"));
    g.AdicionaTexto(5, QString()); // 25 mod 7 = 4: a string of length 0
    const QByteArray bytes = g.Gera();
    EXPECT_EQ(Int32(bytes, Slot(6) + 8), 4);
    EXPECT_EQ(Int32(bytes, Slot(7) + 8), 11);
    EXPECT_EQ(Int32(bytes, Slot(2) + 8), 18);
    // An empty slot stores -1 as its length, which a text of length 0 must not be mistaken for
    // (slot 4 just below).
    EXPECT_EQ(Int32(bytes, Slot(3)), -1);
    EXPECT_EQ(Int32(bytes, Slot(4)), 0);
    Abre(g);

    EXPECT_EQ(CarregaResString(4), QStringLiteral("quatro"));
    EXPECT_EQ(CarregaResString(11), QStringLiteral("onze"));
    EXPECT_EQ(CarregaResString(18), QStringLiteral("dezoito"));
    EXPECT_EQ(CarregaResString(5), QString());
    // For id 25, 125 mod 7 = 6. The search visits 6, 7, 2 and then 3, which is empty, so the
    // search stops with no match.
    EXPECT_EQ(CarregaResString(25), QString()); // starts at 6, ends at the empty slot 3
    EXPECT_EQ(CarregaResString(-1), QString()); // the id the empty slots carry
    EXPECT_TRUE(g_avisos.isEmpty()) << qPrintable(g_avisos.join(QLatin1Char('\n')));
}

// Six texts fill every entry slot from 2 to 7, leaving no empty slot to stop a search. A missing
// id must still end after going once round the table.
TEST_F(RecursosTeste, FullTableEndsTheSearch) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.DefineSlots(7);
    for (int id = 1; id <= 6; ++id)
        g.AdicionaTexto(id, QString::number(id));
    Abre(g);
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ(CarregaResString(id), QString::number(id));
    EXPECT_EQ(CarregaResString(8), QString());
    // Picture 1 is stored under a different id from text 1, so it is not found here either.
    EXPECT_EQ(CarregaResImagem(1), QString());
    EXPECT_TRUE(g_avisos.isEmpty());
}

TEST_F(RecursosTeste, TextsComeBackWithBreaksTabsAndEveryWindows1252Character) {
    QString todos;
    for (int c = 0; c < 256; ++c)
        todos.append(CaractereWin1252(static_cast<unsigned char>(c)));
    // The third text is two 0x7F characters followed by "@". The last text holds all 256
    // Windows-1252 characters in order.
    const QString textos[] = {
        QStringLiteral("Linha 1\r\nLinha 2\tcom tabulação"),
        QString::fromUtf8("“Aspas” – travessão… € ‰ Œ ž Ÿ"),
        QString(QChar(0x7F)) + QStringLiteral("\x7F@"),
        todos,
    };
    GravadorRecursos g(QStringLiteral("QWER"));
    for (int i = 0; i < 4; ++i)
        g.AdicionaTexto(100 + i, textos[i]);
    const QByteArray bytes = g.Gera();
    EXPECT_FALSE(bytes.contains("Linha")); // stored scrambled
    Abre(g);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CarregaResString(100 + i), textos[i]) << i;
    // Protecting and restoring must round-trip every character. Plain text with none of the
    // treated characters passes through unchanged.
    EXPECT_EQ(RestauraTextoRecurso(ProtegeTextoRecurso(todos)), todos);
    EXPECT_EQ(ProtegeTextoRecurso(QStringLiteral("Texto comum")), QStringLiteral("Texto comum"));
}

// Each "[n]" takes the n-th value, and every occurrence of a marker is replaced. A marker with no
// value, or with a null value, stays as written. A double is written with the program's decimal
// separator, and an unknown id gives an empty text.
TEST_F(RecursosTeste, PlaceholdersTakeTheValuesInOrder) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.AdicionaTexto(10, QStringLiteral("Valor [1] de [2], total [1]"));
    g.AdicionaTexto(11, QStringLiteral("[1] [2] [3]"));
    Abre(g);
    EXPECT_EQ(CarregaResStringParam(10, QVariantList{5, 7}), QStringLiteral("Valor 5 de 7, total 5"));
    EXPECT_EQ(CarregaResStringParam(11, QStringList{QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a b [3]"));
    EXPECT_EQ(CarregaResStringParam(11, QVariantList{QVariant::fromValue(nullptr), 2.5}),
              QStringLiteral("[1] 2,5 [3]"));
    EXPECT_EQ(CarregaResStringParam(99, QVariantList{1}), QString());
    // A value is quoted as it stands, whatever marks it holds itself.
    EXPECT_EQ(CarregaResStringParam(10, QStringList{QStringLiteral("[2]%s"), QStringLiteral("[1]")}),
              QStringLiteral("Valor [2]%s de [1], total [2]%s"));
}

TEST_F(RecursosTeste, PicturesAreCopiedWhole) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    // The sizes include empty and one-byte pictures, and sizes just around 32000 and past twice
    // that, so a copy done in parts has to join them exactly.
    const qsizetype tamanhos[] = {0, 1, 31999, 32000, 32001, 64001};
    for (int i = 0; i < 6; ++i)
        g.AdicionaImagem(i + 1, Padrao(tamanhos[i]));
    g.AdicionaTexto(1, QStringLiteral("texto 1, não figura 1"));
    Abre(g);
    QString anterior;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CarregaResDados(i + 1), Padrao(tamanhos[i]));
        const QString caminho = CarregaResImagem(i + 1);
        ASSERT_FALSE(caminho.isEmpty());
        EXPECT_TRUE(caminho.endsWith(QLatin1String(".xxx")));
        EXPECT_FALSE(QFileInfo(caminho).path() == QDir::tempPath()); // a private folder, not a shared name
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), Padrao(tamanhos[i])) << tamanhos[i];
        // Each picture is extracted to a file ending in ".xxx" in a private folder. Extracting the
        // next picture deletes the previous file, and closing the resource file deletes the last
        // one.
        if (!anterior.isEmpty()) EXPECT_FALSE(QFile::exists(anterior)); // each extraction replaces the last
        anterior = caminho;
    }
    EXPECT_EQ(CarregaResImagem(7), QString());
    // The largest int id must give an empty path and empty data.
    EXPECT_EQ(CarregaResImagem(std::numeric_limits<int>::max()), QString());
    EXPECT_EQ(CarregaResDados(std::numeric_limits<int>::max()), QByteArray());
    FechaArquivoRecursos();
    EXPECT_FALSE(QFile::exists(anterior));
}

// CarregaResPicture decodes in memory. Bytes that are not an image, and ids with no entry, both
// give a null pixmap.
TEST_F(RecursosTeste, PicturesLoadFromMemoryAndAreCached) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.AdicionaImagem(3, Png(8, Qt::red));
    g.AdicionaImagem(4, QByteArray("não é figura"));
    const QByteArray ico = IconeDeVariosTamanhos({16, 32, 48});
    ASSERT_FALSE(ico.isEmpty());
    g.AdicionaImagem(5, ico);
    g.AdicionaImagem(6, ico);
    Abre(g);

    const QPixmap p = CarregaResPicture(3);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(8, 8));
    EXPECT_EQ(p.toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_TRUE(CarregaResPicture(4).isNull());
    EXPECT_TRUE(CarregaResPicture(40).isNull());
    // Ids 5 and 6 hold the same three-size icon, so each can cache a different choice. Id 5 keeps
    // its 32-pixel image on the later call with 0.
    EXPECT_EQ(CarregaResPicture(5, 1).size(), QSize(32, 32));
    EXPECT_EQ(CarregaResPicture(6, 4, -1, 48, 48).size(), QSize(48, 48));
    EXPECT_EQ(CarregaResPicture(5, 0).size(), QSize(32, 32)); // the first load decides

    // The cache answers even when the file is gone.
    FechaArquivoRecursos();
    QFile::remove(ctx().ArquivoRecursos);
    // The same cache key shows that the cached pixmap itself is returned, since the file can no
    // longer be read.
    EXPECT_EQ(CarregaResPicture(3).cacheKey(), p.cacheKey());
}

// A closed reader reopens the file on the next lookup, for texts and pictures alike, without any
// warning.
TEST_F(RecursosTeste, ClosedFileIsOpenedAgain) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.AdicionaTexto(1, QStringLiteral("um"));
    g.AdicionaImagem(1, QByteArray("figura"));
    Abre(g);
    FechaArquivoRecursos();
    EXPECT_EQ(CarregaResString(1), QStringLiteral("um"));
    FechaArquivoRecursos();
    EXPECT_FALSE(CarregaResImagem(1).isEmpty());
    EXPECT_TRUE(g_avisos.isEmpty());

    // Gone for good: two attempts to open it again, then one message.
    FechaArquivoRecursos();
    QFile::remove(ctx().ArquivoRecursos);
    EXPECT_EQ(CarregaResString(1), QString());
    // A text lookup on the missing file warns once with this exact message. The picture lookup
    // after it adds no message.
    EXPECT_EQ(g_avisos, QStringList{QStringLiteral("Ocorreu um erro inesperado ao carregar o resource 1!")});
    EXPECT_EQ(CarregaResImagem(1), QString());
    EXPECT_EQ(g_avisos.size(), 1); // pictures fail silently
}

// Each kind of damage is written into both the text slot and the picture slot. The text lookup
// must return empty with one warning, and the two picture lookups must return empty while leaving
// the count at one.
TEST_F(RecursosTeste, DamagedSlotsAreReportedNotFollowed) {
    GravadorRecursos g(QStringLiteral("TSTE"));
    g.DefineSlots(11);
    g.AdicionaTexto(1, QStringLiteral("um"));
    g.AdicionaImagem(1, QByteArray("figura"));
    const QByteArray bom = g.Gera();
    const int sTexto = HashRecurso(1, 11);
    const int sFigura = HashRecurso(1 + kBaseIdImagem, 11);
    // If both ids hashed to the same slot, one patch would hit both entries, and the picture
    // checks would not test their own slot.
    ASSERT_NE(sTexto, sFigura);

    const struct {
        const char* caso;
        qsizetype deslocamento; // within the slot: 0 length, 4 position
        qint32 valor;
    } danos[] = {
        {"position past the end", 4, 0x7FFFFF00},
        {"position 0", 4, 0},
        {"length past the end", 0, 0x7FFFFFFF},
        {"negative length", 0, -5},
    };
    for (const auto& d : danos) {
        QByteArray b = bom;
        PoeInt32(b, Slot(sTexto) + d.deslocamento, d.valor);
        PoeInt32(b, Slot(sFigura) + d.deslocamento, d.valor);
        AbreBytes(b);
        g_avisos.clear();
        EXPECT_EQ(CarregaResString(1), QString()) << d.caso;
        EXPECT_EQ(g_avisos.size(), 1) << d.caso;
        EXPECT_EQ(CarregaResImagem(1), QString()) << d.caso;
        EXPECT_TRUE(CarregaResPicture(1).isNull()) << d.caso;
        EXPECT_EQ(g_avisos.size(), 1) << d.caso;
    }

    // A slot count beyond the file: the look-up runs off the end and stops there.
    QByteArray b = bom;
    // Offset 0 of slot 1 is the header's slot count, set here far beyond the file's size.
    PoeInt32(b, 0, 0x7FFFFFF0);
    AbreBytes(b);
    g_avisos.clear();
    EXPECT_EQ(CarregaResString(123456), QString());
    EXPECT_EQ(g_avisos.size(), 1);
}

// A missing file and a 2-byte file both fail to open. A changed key byte or a zero slot count
// still lets the open return true, but the reader reports no slots, serves no texts and emits no
// warning.
TEST_F(RecursosTeste, OpeningMissingShortOrKeylessFiles) {
    QFile::remove(ctx().ArquivoRecursos);
    EXPECT_FALSE(AbreArquivoRecursos());
    EXPECT_EQ(SlotsRecursos(), 0);

    QFile f(ctx().ArquivoRecursos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x07\x00", 2);
    f.close();
    EXPECT_FALSE(AbreArquivoRecursos());

    GravadorRecursos g(QStringLiteral("TSTE"));
    g.AdicionaTexto(1, QStringLiteral("um"));
    QByteArray semChave = g.Gera();
    semChave[5] = '\x01'; // a key character that would make the scrambler loop
    AbreBytes(semChave);
    EXPECT_EQ(SlotsRecursos(), 0); // corrupt: start-up says so and ends
    EXPECT_EQ(CarregaResString(1), QString());

    QByteArray zero = g.Gera();
    PoeInt32(zero, 0, 0);
    AbreBytes(zero);
    EXPECT_EQ(SlotsRecursos(), 0);
    EXPECT_EQ(CarregaResString(1), QString());
    EXPECT_TRUE(g_avisos.isEmpty());
}

// Four characters are packed little-endian, each as its Windows-1252 byte: "€" is byte 0x80, so
// "€\x01\0\0" gives 0x180. Any length other than four gives 0.
TEST(Recursos, TextoParaLong) {
    EXPECT_EQ(TextoParaLong(QStringLiteral("abcd")), 0x64636261);
    EXPECT_EQ(TextoParaLong(QString(4, QChar(0xFF))), -1);
    EXPECT_EQ(TextoParaLong(QString(QChar(0x20AC)) + QChar(1) + QChar(0) + QChar(0)), 0x00000180);
    EXPECT_EQ(TextoParaLong(QStringLiteral("abc")), 0);
    EXPECT_EQ(TextoParaLong(QStringLiteral("abcde")), 0);
    EXPECT_EQ(TextoParaLong(QString()), 0);
}

TEST(GravadorRecursos, RefusesWhatTheReaderCouldNotServe) {
    // Counts as a refusal only a GErro that carries a description. Returning normally, or throwing
    // any other type, fails the check.
    const auto recusa = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const GErro& e) {
            return !e.Descricao().isEmpty();
        }
        return false;
    };
    // Keys must be four upper-case letters.
    EXPECT_TRUE(recusa([] { GravadorRecursos g(QStringLiteral("abcd")); }));
    EXPECT_TRUE(recusa([] { GravadorRecursos g(QStringLiteral("ABCDE")); }));
    GravadorRecursos g(QStringLiteral("ABCD"));
    g.AdicionaTexto(1, QStringLiteral("um"));
    EXPECT_TRUE(recusa([&] { g.AdicionaTexto(1, QStringLiteral("outro")); }));
    EXPECT_TRUE(recusa([&] { g.AdicionaTexto(2, QString::fromUtf8("Ω")); }));
    EXPECT_TRUE(recusa([&] { g.AdicionaTexto(-1, QStringLiteral("x")); }));
    // Text ids are refused from kBaseIdImagem + 1 upward.
    EXPECT_TRUE(recusa([&] { g.AdicionaTexto(kBaseIdImagem + 1, QStringLiteral("x")); }));
    EXPECT_TRUE(recusa([&] { g.AdicionaImagem(-1, QByteArray("x")); }));
    g.AdicionaImagem(1, QByteArray("x")); // picture 1 is another id than string 1
    EXPECT_TRUE(recusa([&] { g.AdicionaImagem(1, QByteArray("y")); }));
    // Slot 1 is the header, so two slots leave room for only one entry.
    g.DefineSlots(2); // two entries need three slots
    EXPECT_TRUE(recusa([&] { g.Gera(); }));
    g.DefineSlots(0);
    // Zero slots brings back the default count of 11.
    EXPECT_EQ(g.Slots(), 11);
}

TEST(GravadorRecursos, ReadsTheTextsSource) {
    const QByteArray fonte = "\xEF\xBB\xBF# comentário\r\n"
                             "chave\tABCD\r\n"
                             "\n"
                             "10\tLinha\\nSeguinte\\tTab\\\\Barra\r\n"
                             "11\t\n"
                             "12\t  com espaços  \n"
                             "13\tOlá “você” – €";
    const auto f = GravadorRecursos::LeFonteTextos(fonte, QStringLiteral("t.txt"));
    EXPECT_EQ(f.chave, QStringLiteral("ABCD"));
    ASSERT_EQ(f.textos.size(), 4);
    EXPECT_EQ(f.textos.value(10), QStringLiteral("Linha\r\nSeguinte\tTab\\Barra"));
    EXPECT_EQ(f.textos.value(11), QString());
    EXPECT_EQ(f.textos.value(12), QStringLiteral("  com espaços  "));
    EXPECT_EQ(f.textos.value(13), QString::fromUtf8("Olá “você” – €"));

    const struct {
        const char* caso;
        QByteArray conteudo;
        const char* trecho; // part of the message
    } erros[] = {
        {"no tab", "chave\tABCD\n10 texto\n", "t.txt:2"},
        {"bad number", "chave\tABCD\n1x\ttexto\n", "t.txt:2"},
        {"negative number", "chave\tABCD\n-1\ttexto\n", "t.txt:2"},
        {"duplicate", "chave\tABCD\n10\ta\n10\tb\n", "linha 2"},
        {"bad escape", "chave\tABCD\n10\ta\\qb\n", "t.txt:2"},
        {"trailing backslash", "chave\tABCD\n10\tab\\\n", "t.txt:2"},
        {"outside Windows-1252", "chave\tABCD\n10\t\xCE\xA9\n", "t.txt:2"},
        {"not UTF-8", "chave\tABCD\n10\t\xE3o\n", "UTF-8"},
        {"no key", "10\ttexto\n", "chave"},
        {"bad key", "chave\tAbcd\n", "t.txt:1"},
        {"two keys", "chave\tABCD\nchave\tABCD\n", "t.txt:2"},
    };
    for (const auto& e : erros) {
        try {
            GravadorRecursos::LeFonteTextos(e.conteudo, QStringLiteral("t.txt"));
            ADD_FAILURE() << "accepted: " << e.caso;
        } catch (const GErro& erro) {
            EXPECT_TRUE(erro.Descricao().contains(QLatin1String(e.trecho)))
                << e.caso << ": " << qPrintable(erro.Descricao());
        }
    }
}

// Pictures are taken from files named by their id, whatever the extension, and hidden files are
// skipped. Two files with the same id, a name that is not a number, or a missing folder all raise
// GErro.
TEST(GravadorRecursos, PicturesFolder) {
    QTemporaryDir dir;
    const auto grava = [&](const QString& nome, const QByteArray& b) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    grava(QStringLiteral("12.png"), QByteArray("doze"));
    grava(QStringLiteral(".oculto"), QByteArray("x"));
    GravadorRecursos g(QStringLiteral("ABCD"));
    // g reads the folder before the clashing files are added, so it holds picture 12 as "doze".
    g.AdicionaImagensDe(dir.path());
    grava(QStringLiteral("12.bmp"), QByteArray("outro doze"));
    GravadorRecursos g2(QStringLiteral("ABCD"));
    EXPECT_THROW(g2.AdicionaImagensDe(dir.path()), GErro);
    QFile::remove(dir.filePath(QStringLiteral("12.bmp")));
    grava(QStringLiteral("leia-me.txt"), QByteArray("x"));
    GravadorRecursos g3(QStringLiteral("ABCD"));
    EXPECT_THROW(g3.AdicionaImagensDe(dir.path()), GErro);
    EXPECT_THROW(g3.AdicionaImagensDe(dir.filePath(QStringLiteral("nao-existe"))), GErro);

    teste::CasaTemporaria casa;
    g.Grava(ctx().ArquivoRecursos);
    ASSERT_TRUE(AbreArquivoRecursos());
    EXPECT_EQ(CarregaResDados(12), QByteArray("doze"));
    FechaArquivoRecursos();
}

// A file the disk has no room for is not written at all: the reader would take one cut short for
// a corrupt file.
TEST(GravadorRecursos, AFileCutShortIsNotLeftBehind) {
    // For every limit from Cortes, the write must fail with GErro and leave the folder empty, with
    // no partial file. A write with no limit then produces the full size.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ZORV.RES"));
    GravadorRecursos g(QStringLiteral("ABCD"));
    g.AdicionaTexto(1, QStringLiteral("um texto"));
    const qint64 tamanho = g.Gera().size();
    for (const qint64 limite : teste::LimiteDeArquivo::Cortes(tamanho)) {
        {
            const teste::LimiteDeArquivo disco(limite);
            EXPECT_THROW(g.Grava(arquivo), GErro) << limite;
        }
        EXPECT_EQ(teste::ConteudoDaPasta(dir.path()), "") << limite;
    }
    g.Grava(arquivo);
    EXPECT_EQ(QFileInfo(arquivo).size(), tamanho);
}

// The shipped file: every text of the source reads back unchanged.
TEST(Recursos, BuiltFileServesEveryTextOfTheSource) {
    // Reads the built file from the temporary home. At least one slot beyond the texts is needed,
    // since slot 1 is the header.
    teste::CasaTemporaria casa;
    ASSERT_TRUE(QFile::exists(ctx().ArquivoRecursos)) << "ZORV.RES was not built";
    const auto fonte = GravadorRecursos::LeFonteTextos(
        QDir(teste::DiretorioFontes()).filePath(QStringLiteral("resources/textos.txt")));
    ASSERT_TRUE(AbreArquivoRecursos());
    EXPECT_GE(SlotsRecursos(), fonte.textos.size() + 1);
    int falhas = 0;
    // After 19 failures, mismatches are still counted but no longer reported, so a broken file
    // does not flood the output.
    for (auto it = fonte.textos.cbegin(); it != fonte.textos.cend(); ++it)
        if (CarregaResString(it.key()) != it.value() && ++falhas < 20)
            ADD_FAILURE() << "text " << it.key() << " reads back as "
                          << qPrintable(CarregaResString(it.key()));

    // A few ids are checked as the shipped file serves them, beyond the source texts.
    EXPECT_EQ(CarregaResString(1040), QStringLiteral("ZORV"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{7}$")).match(CarregaResString(1026)).hasMatch());
    EXPECT_EQ(CarregaResString(1030), QString());
    EXPECT_EQ(CarregaResString(1031), QString());
    EXPECT_EQ(CarregaResPicture(9999).size(), QSize(16, 16));
    FechaArquivoRecursos();
}
