// A listing of 100 parts run again over the files of a whole run, when its run cannot be made
// whole: the PostgreSQL server stops under it at the 40th part (to a file of each format, and
// printed to a PDF file), or its rows draw no page (printed to a PDF file). The older files stay
// byte for byte with nothing beside them, and the person is told why and that nothing was written.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DBox.h"
#include "GBotao.h"
#include "Janelas.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelatorioListagemTeste.h"
#include "ServidorPgPrivado.h"
#include "Twips.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The listing reading each part's row again from the database as it draws it, as the shop's
// listings read a row's related rows; `aCadaLinha` runs before each read.
class ListagemQueLe : public RelatorioListagemTeste {
public:
    using RelatorioListagemTeste::RelatorioListagemTeste;
    std::function<void()> aCadaLinha;

protected:
    void DesenhaRegistro() override {
        if (aCadaLinha) aCadaLinha();
        BancoDados()->OpenRecordSet(QStringLiteral("SELECT [Descrição] FROM [Peças ou serviços] WHERE "
                                                   "[Código da peça] = '") +
                                    RsPrincipal()->FieldValue(QStringLiteral("Código da peça")).toString() +
                                    QLatin1Char('\''));
        RelatorioListagemTeste::DesenhaRegistro();
    }
};

class SaidaInterrompida : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            caixas << texto;
            return int(RESPOSTA_OK);
        });
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << QString::number(DBox::Instancia().NumErro()) + QStringLiteral(" ") +
                         DBox::Instancia().Description;
            j.close();
        };
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
    }
    void TearDown() override {
        ImpressoraPrograma().setOutputFileName(QString());
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
        b.reset();
        servidor.reset();
    }

    // The 100 parts in a database of the engine given (PostgreSQL on a server of the test's own).
    void Banco(Motor motor) {
        b.reset();
        servidor.reset();
        if (motor == Motor::PostgreSQL) {
            servidor = std::make_unique<ServidorPgPrivado>();
            ASSERT_TRUE(servidor->Erro().isEmpty()) << servidor->Erro().toStdString();
        }
        b = std::make_unique<BancoDeTeste>(motor);
        // The home just made holds the program's texts.
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_sep_decimal = QStringLiteral(",");
        for (int i = 1; i <= 100; ++i)
            b->Sql(QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", "
                                  "\"Preço de venda\") VALUES (?, ?, ?)"),
                   {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("PEÇA %1").arg(i),
                    i * 1.5});
    }

    static void Clica(QWidget* w) {
        const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
        QApplication::processEvents();
    }
    // The keys a person types go to the field that holds the keyboard.
    static void Tecla(QWidget* janela, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (!QApplication::activeWindow()) QApplication::setActiveWindow(janela);
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    // The destination (a file of the format, named; or the printer, writing the PDF named), then OK.
    static void Roda(ListagemQueLe& f, const char* formato, const QString& nome) {
        f.show();
        QApplication::setActiveWindow(&f);
        if (!formato) {
            ImpressoraPrograma().setOutputFileName(nome);
            Clica(f.opcFrame0Cp[DestImpressora]);
        } else {
            Clica(f.opcFrame0Cp[DestArquivo]);
            Clica(f.txtCampo[2]);
            for (int i = 0; i < 6 && f.txtCampo[2]->text() != QLatin1String(formato); ++i)
                Tecla(&f, Qt::Key_Down);
            ASSERT_EQ(f.txtCampo[2]->text(), QString::fromUtf8(formato));
            Clica(f.txtCampo[3]);
            Tecla(&f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), nome);
            ASSERT_EQ(f.txtCampo[3]->text(), nome);
        }
        Clica(f.botOk);
    }

    std::unique_ptr<ServidorPgPrivado> servidor;
    std::unique_ptr<BancoDeTeste> b;
    QStringList caixas, erros;
};

} // namespace

TEST_F(SaidaInterrompida, ServidorParadoNoMeioDeixaOArquivoAnteriorInteiro) {
    const struct {
        const char* formato; // none: the printer, writing a PDF
        const char* extensao;
    } casos[] = {{"Html", "html"},
                 {"Texto (ASCII)", "txt"},
                 {"Microsoft Word (Docx)", "docx"},
                 {"Jpg", "jpg"},
                 {nullptr, "pdf"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.extensao);
        ASSERT_NO_FATAL_FAILURE(Banco(Motor::PostgreSQL));
        const QString pasta = b->Casa().Dir() + QStringLiteral("saida/");
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString nome = pasta + QStringLiteral("listagem.") + QLatin1String(c.extensao);
        ListagemQueLe f(&b->Banco());
        caixas.clear();
        erros.clear();
        ASSERT_NO_FATAL_FAILURE(Roda(f, c.formato, nome));
        ASSERT_TRUE(erros.isEmpty() && caixas.isEmpty()) << (erros + caixas).join(u'\n').toStdString();
        const auto inteiros = RetratoDaPasta(pasta);
        ASSERT_FALSE(inteiros.empty());

        int linha = 0;
        f.aCadaLinha = [&] {
            if (++linha == 40) servidor->Para();
        };
        ASSERT_NO_FATAL_FAILURE(Roda(f, c.formato, nome));
        EXPECT_EQ(linha, 100) << "the run goes on to its end";
        // The whole files stay as they were, and nothing of the run lies beside them.
        EXPECT_EQ(RetratoDaPasta(pasta), inteiros);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        ASSERT_EQ(erros.size(), 1);
        // Said as a file not written, naming it, with why: the data could not be read.
        const QString nadaGravado = CarregaResStringParam(kTextoNadaGravado, QStringList{nome, QString()});
        const QString leitura = CarregaResStringParam(kTextoLeituraFalhou, QStringList{QString()});
        ASSERT_FALSE(nadaGravado.trimmed().isEmpty());
        EXPECT_TRUE(erros[0].startsWith(QStringLiteral("75 ") + nadaGravado)) << erros[0].toStdString();
        const QString motivo = erros[0].mid(3 + nadaGravado.size());
        EXPECT_TRUE(motivo.startsWith(leitura) && motivo.size() > leitura.size() + 3)
            << erros[0].toStdString();
        f.close();
    }
}

// Rows that all draw nothing make no page: the PDF printed over an older one says there is no
// data and leaves the older PDF whole, with no blank page in its place.
TEST_F(SaidaInterrompida, LinhasSemPaginaNaoTrocamOPdfAnterior) {
    ASSERT_NO_FATAL_FAILURE(Banco(Motor::SQLite));
    const QString pasta = b->Casa().Dir() + QStringLiteral("saida/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString nome = pasta + QStringLiteral("listagem.pdf");
    ListagemQueLe inteira(&b->Banco());
    ASSERT_NO_FATAL_FAILURE(Roda(inteira, nullptr, nome));
    ASSERT_TRUE(erros.isEmpty() && caixas.isEmpty()) << (erros + caixas).join(u'\n').toStdString();
    const auto anteriores = RetratoDaPasta(pasta);
    ASSERT_EQ(anteriores.size(), 1);

    ListagemQueLe nada(&b->Banco(), QString(), true);
    ASSERT_NO_FATAL_FAILURE(Roda(nada, nullptr, nome));
    EXPECT_EQ(caixas, QStringList(CarregaResString(92)));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(RetratoDaPasta(pasta), anteriores);
}
