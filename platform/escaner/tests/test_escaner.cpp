#include <QCoreApplication>
#include <QProcess>
#include <QImage>
#include <gtest/gtest.h>

#include "Escaner.h"
#include "SaneTeste.h"

using namespace zorv;

namespace {

class EscanerTeste : public ::testing::Test {
protected:
    void SetUp() override {
        teste::UsaBackendTeste();
        Escaner::DefineFonte(QStringLiteral("test:0"));
    }
    static QImage Digitaliza(std::initializer_list<std::pair<const char*, QVariant>> opcoes,
                             QString* erro = nullptr) {
        Escaner e;
        for (const auto& [nome, valor] : opcoes)
            e.DefineOpcao(QString::fromLatin1(nome), valor);
        // The test backend's own default resolution yields a single pixel.
        e.DefineOpcao(QStringLiteral("resolution"), 50.0);
        return e.Adquire(erro);
    }
    static bool TodaDaCor(const QImage& img, QRgb cor) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != cor) return false;
        return true;
    }
};

} // namespace

TEST_F(EscanerTeste, BackendDeTesteEhUmaFonte) {
    const QList<DispositivoEscaner> d = Escaner::Dispositivos();
    ASSERT_FALSE(d.isEmpty());
    EXPECT_TRUE(Escaner::Disponivel());
    QStringList nomes;
    for (const auto& x : d)
        nomes << x.Nome;
    EXPECT_TRUE(nomes.contains(QStringLiteral("test:0"))) << nomes.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(Escaner::Fonte(), QStringLiteral("test:0"));
}

TEST_F(EscanerTeste, PaginaLisaChegaComASuaCorEmCadaFormato) {
    // Line art marks ink with a set bit; 16-bit samples come in the machine's byte order.
    const struct {
        const char* modo;
        int profundidade;
        const char* figura;
        bool tresPassos, manual;
        QRgb cor;
    } casos[] = {
        {"Gray", 8, "Solid white", false, false, qRgb(255, 255, 255)},
        {"Gray", 1, "Solid white", false, false, qRgb(255, 255, 255)},
        {"Gray", 1, "Solid black", false, false, qRgb(0, 0, 0)},
        {"Gray", 16, "Solid white", false, false, qRgb(255, 255, 255)},
        {"Color", 8, "Solid black", false, false, qRgb(0, 0, 0)},
        {"Color", 16, "Solid white", false, false, qRgb(255, 255, 255)},
        {"Color", 8, "Solid white", true, false, qRgb(255, 255, 255)},
        {"Gray", 8, "Solid black", false, true, qRgb(0, 0, 0)},
    };
    const QImage referencia = Digitaliza({{"mode", QStringLiteral("Gray")}});
    ASSERT_FALSE(referencia.isNull());
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.profundidade) + " " + c.figura +
                     (c.tresPassos ? " três passos" : "") + (c.manual ? " manual" : ""));
        QString erro;
        Escaner e;
        e.DefineOpcao(QStringLiteral("mode"), QString::fromLatin1(c.modo));
        e.DefineOpcao(QStringLiteral("depth"), c.profundidade);
        e.DefineOpcao(QStringLiteral("test-picture"), QString::fromLatin1(c.figura));
        e.DefineOpcao(QStringLiteral("resolution"), 50.0);
        if (c.tresPassos) e.DefineOpcao(QStringLiteral("three-pass"), true);
        if (c.manual) e.DefineOpcao(QStringLiteral("hand-scanner"), true);
        const QImage img = e.Adquire(&erro);
        ASSERT_FALSE(img.isNull()) << erro.toStdString();
        // A hand scanner has a width of its own and tells its height only by the data.
        if (!c.manual) EXPECT_EQ(img.size(), referencia.size());
        EXPECT_GT(img.height(), 0);
        EXPECT_TRUE(TodaDaCor(img, c.cor));
    }
}

TEST_F(EscanerTeste, PadraoColoridoIgualEmTodasAsFormasDeLeitura) {
    QString erro;
    const QImage umPasso = Digitaliza(
        {{"mode", QStringLiteral("Color")}, {"test-picture", QStringLiteral("Color pattern")}}, &erro);
    ASSERT_FALSE(umPasso.isNull()) << erro.toStdString();
    // A pattern with more than one colour, so a swapped channel or pass would show.
    EXPECT_FALSE(TodaDaCor(umPasso, umPasso.pixel(0, 0)));
    const QImage tresPassos = Digitaliza({{"mode", QStringLiteral("Color")},
                                          {"test-picture", QStringLiteral("Color pattern")},
                                          {"three-pass", true}});
    const QImage dezesseis = Digitaliza({{"mode", QStringLiteral("Color")},
                                         {"test-picture", QStringLiteral("Color pattern")},
                                         {"depth", 16}});
    EXPECT_EQ(tresPassos, umPasso);
    // The 16-bit pattern holds a ramp that climbs one step a pixel in its high bytes; the low
    // bytes are flat, so reading the wrong byte of each sample loses the ramp.
    ASSERT_EQ(dezesseis.size(), umPasso.size());
    int maiorRampa = 0;
    for (int y = 0; y < dezesseis.height(); ++y)
        for (int x = 1, rampa = 0; x < dezesseis.width(); ++x) {
            rampa = qRed(dezesseis.pixel(x, y)) == qRed(dezesseis.pixel(x - 1, y)) + 1 ? rampa + 1 : 0;
            maiorRampa = std::max(maiorRampa, rampa);
        }
    EXPECT_GE(maiorRampa, 32);
}

TEST_F(EscanerTeste, FalhasVoltamComOMotivo) {
    QString erro;
    EXPECT_TRUE(Digitaliza({{"opcao-que-nao-existe", 1}}, &erro).isNull());
    EXPECT_TRUE(erro.contains(QStringLiteral("opcao-que-nao-existe")));

    Escaner::DefineFonte(QStringLiteral("test:nao-existe"));
    erro.clear();
    EXPECT_TRUE(Escaner().AdquireBitmap(&erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());
}

// The page handed up as a bitmap file's bytes, for its caller to write: a BMP that reads back as
// the page scanned.
TEST_F(EscanerTeste, PaginaChegaComoBitmap) {
    Escaner e;
    e.DefineOpcao(QStringLiteral("test-picture"), QStringLiteral("Color pattern"));
    e.DefineOpcao(QStringLiteral("resolution"), 50.0);
    QString erro;
    const QByteArray bmp = e.AdquireBitmap(&erro);
    ASSERT_FALSE(bmp.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(bmp.startsWith("BM"));
    const QImage lida = QImage::fromData(bmp, "BMP");
    const QImage direta = Digitaliza({{"test-picture", QStringLiteral("Color pattern")}});
    EXPECT_EQ(lida.convertToFormat(QImage::Format_RGB32), direta);
}

namespace {

// With the machine's own SANE configuration some backends crash if SANE is closed from a
// static destructor at exit; the program must close it while the application still runs.
TEST(EscanerSistema, ListaEEncerraSemFalhar) {
    if (qEnvironmentVariableIsEmpty("ZORV_ESCANER_SISTEMA")) GTEST_SKIP() << "only in the child process";
    qunsetenv("SANE_CONFIG_DIR");
    Escaner::Dispositivos();
}

TEST(EscanerSistema, ProgramaTerminaNormalmenteDepoisDeListar) {
    if (!qEnvironmentVariableIsEmpty("ZORV_ESCANER_SISTEMA")) GTEST_SKIP();
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORV_ESCANER_SISTEMA"), QStringLiteral("1"));
    env.remove(QStringLiteral("SANE_CONFIG_DIR"));
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EscanerSistema.ListaEEncerraSemFalhar")});
    ASSERT_TRUE(filho.waitForFinished(300000));
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << filho.readAllStandardError().toStdString();
    EXPECT_EQ(filho.exitCode(), 0);
}

} // namespace
