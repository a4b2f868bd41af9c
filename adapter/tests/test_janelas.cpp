// The adapter's windows offscreen: the start window, the settings dialog and the mapping
// dialogs, and a whole run steered through them.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ApoioAdaptador.h"
#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "FuncoesSQLite.h"
#include "GBotao.h"
#include "Ini.h"
#include "MotorSQLite.h"
#include "NomeEstacao.h"
#include "Twips.h"
#include "frmAdapCps.h"
#include "frmAdapDif.h"
#include "frmAdaptbd.h"
#include "frmRadeva.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Janelas : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        CarregaTextosContexto();
        DefineFonteNomeComputador([] { return QStringLiteral("TESTE"); });
        radeva() = EstadoRadeva{};
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << texto;
            topoNaCaixa << (janela && janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            return (estilo & 7) == CAIXA_SIM_NAO ? resposta : RESPOSTA_OK;
        });
    }
    void TearDown() override {
        DefineRespostaCaixa({});
        DefineFonteNomeComputador({});
        frmAdaptbd::DefineExibicao({});
        frmAdapDif::DefineExibicao({});
        frmAdapDif::DefineExibicaoCampos({});
        frmRadeva::DefineEscolhaPasta({});
        FixaTwipsPorPixel(0);
    }

    // The start window shown, the boxes standing over it; `fim` turns true as its run ends.
    void Mostra(frmRadeva& f, bool& fim) {
        janela = &f;
        ASSERT_TRUE(f.Carrega());
        f.show();
        QObject::connect(&f, &frmRadeva::Fim, [&fim] { fim = true; });
    }

    CasaTemporaria casa;
    QStringList caixas;
    QList<bool> topoNaCaixa;
    int resposta = RESPOSTA_SIM;
    frmRadeva* janela = nullptr;
};

TEST_F(Janelas, StartWindowTakesTheConfiguredFolderAndOkFollowsTheBox) {
    ConfiguracaoSQLite(casa.Arquivo(QStringLiteral("dados/")));
    frmRadeva f;
    ASSERT_TRUE(f.Carrega());
    EXPECT_EQ(f.labTitulo->text(), QStringLiteral("ZORV - CONTROLE DE SERVIÇOS"));
    EXPECT_EQ(f.fraDEF->title(), QStringLiteral("Banco de dados"));
    EXPECT_EQ(f.txtDir->text(), casa.Arquivo(QStringLiteral("dados/")));
    EXPECT_TRUE(f.botOk->isEnabled());
    f.txtDir->clear();
    EXPECT_FALSE(f.botOk->isEnabled());
    QTest::keyClicks(f.txtDir, QStringLiteral("/x"));
    EXPECT_TRUE(f.botOk->isEnabled());
    EXPECT_EQ(radeva().vgEstado, ESTADO_OCIOSO);
    EXPECT_EQ(f.height(), PixelsY(2450));
}

// The structure file is the one the program located at its start (beside the program unless
// the home folder holds one), not the home folder's by name; a run refused for a missing file
// leaves Ok ready for the next try.
TEST_F(Janelas, RecusaPorArquivoAusenteDeixaOkPronto) {
    ConfiguracaoSQLite(casa.Dir());
    CriaBancoAntigo(casa.Dir());
    const QString estrutura = ctx().ArquivoEstrutura;
    ctx().ArquivoEstrutura = casa.Arquivo(QStringLiteral("falta/ZORV.XML"));
    frmRadeva f;
    ASSERT_TRUE(f.Carrega());
    f.show();
    ASSERT_TRUE(f.botOk->isEnabled());
    QTest::mouseClick(f.botOk, Qt::LeftButton);
    ctx().ArquivoEstrutura = estrutura;
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains(casa.Arquivo(QStringLiteral("falta/ZORV.XML")))) << caixas[0].toStdString();
    EXPECT_TRUE(f.botOk->isEnabled());
    EXPECT_EQ(radeva().vgEstado, ESTADO_OCIOSO);
}

TEST_F(Janelas, IncompleteSettingsAskTheDialogAndAreWrittenBack) {
    GravaIni(QStringLiteral("TESTE - Geral"), QStringLiteral("Diretório de DADOS"), casa.Dir(), ctx().g_ini);
    GravaIni(QStringLiteral("TESTE - Geral"), QStringLiteral("Tipo de DADOS"), QStringLiteral("4"),
             ctx().g_ini);
    bool viu = false;
    frmAdaptbd::DefineExibicao([&](frmAdaptbd& d) {
        viu = true;
        // SQLite chosen, with its defaults and the folder of the file.
        EXPECT_EQ(d.cboTipoDb->currentData().toInt(), int(BANCO_SQLITE));
        EXPECT_EQ(d.txtNomeDb->text(), QStringLiteral("DADOS.db"));
        EXPECT_EQ(d.txtDirDb->text(), casa.Dir());
        EXPECT_FALSE(d.txtStrConn->toPlainText().isEmpty());
        d.txtNomeDb->setText(QStringLiteral("OUTRO.db"));
        d.botOk_Click();
    });
    frmRadeva f;
    ASSERT_TRUE(f.Carrega());
    EXPECT_TRUE(viu);
    EXPECT_EQ(caixas, QStringList{CarregaResString(5000)});
    const QString ini = LeTexto(ctx().g_ini);
    EXPECT_TRUE(ini.contains(QStringLiteral("Nome de DADOS=OUTRO.db")));
    EXPECT_TRUE(ini.contains(QStringLiteral("Tipo de DADOS=8")));
    EXPECT_LT(ini.indexOf(QStringLiteral("Nome de DADOS")),
              ini.indexOf(QStringLiteral("String Connection de DADOS")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ctx().g_ini).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Refused with Esc: the program ends.
    QFile::remove(ctx().g_ini);
    frmAdaptbd::DefineExibicao([](frmAdaptbd& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    frmRadeva g;
    EXPECT_FALSE(g.Carrega());
}

// A server's settings offer the trusted connection in the desktop's words; the box starts as the
// INI key says, frees the password when unticked, and its key is written back under its old name.
TEST_F(Janelas, ConexaoConfiavelEmPortuguesLeEGravaAChave) {
    const QString secao = QStringLiteral("TESTE - Geral");
    for (const bool confiavel : {true, false}) {
        SCOPED_TRACE(confiavel ? "ticked" : "unticked");
        QFile::remove(ctx().g_ini);
        GravaIni(secao, QStringLiteral("Tipo de DADOS"), QStringLiteral("16"), ctx().g_ini);
        GravaIni(secao, QStringLiteral("Server de DADOS"), QStringLiteral("servidor"), ctx().g_ini);
        GravaIni(secao, QStringLiteral("Trusted Connection de DADOS"), confiavel ? "1" : "0", ctx().g_ini);
        bool viu = false;
        frmAdaptbd::DefineExibicao([&](frmAdaptbd& d) {
            viu = true;
            d.show();
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(d.chkTrusted->isVisible());
            EXPECT_EQ(d.chkTrusted->text(), CarregaResString(27010));
            EXPECT_EQ(d.chkTrusted->isChecked(), confiavel);
            EXPECT_EQ(d.txtSenhaDb->isEnabled(), !confiavel);
            // A click on the box turns it over, and the keyboard stays on it.
            QTest::mouseClick(d.chkTrusted, Qt::LeftButton, {}, QPoint(6, d.chkTrusted->height() / 2));
            EXPECT_EQ(d.chkTrusted->isChecked(), !confiavel);
            EXPECT_EQ(d.txtSenhaDb->isEnabled(), confiavel);
            EXPECT_EQ(QApplication::focusWidget(), d.chkTrusted);
            QTest::mouseClick(d.botOk, Qt::LeftButton, {}, d.botOk->rect().center());
        });
        frmRadeva f;
        ASSERT_TRUE(f.Carrega());
        EXPECT_TRUE(viu);
        EXPECT_EQ(LeIni(secao, QStringLiteral("Trusted Connection de DADOS"), ctx().g_ini),
                  confiavel ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

TEST_F(Janelas, CancelaAndTheTopmostBand) {
    ConfiguracaoSQLite(casa.Dir());
    frmRadeva f;
    bool fim = false;
    ASSERT_NO_FATAL_FAILURE(Mostra(f, fim));

    // During a run: No keeps it going, Yes asks it to stop; no topmost window over the box.
    radeva().vgEstado = ESTADO_RODANDO;
    resposta = RESPOSTA_NAO;
    f.botCancela_Click();
    EXPECT_EQ(radeva().vgEstado, ESTADO_RODANDO);
    resposta = RESPOSTA_SIM;
    f.botCancela_Click();
    EXPECT_EQ(radeva().vgEstado, ESTADO_CANCELADO);
    EXPECT_EQ(caixas.size(), 2);
    EXPECT_EQ(topoNaCaixa, (QList<bool>{false, false}));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(fim);

    f.chkSempreVisivel->click();
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QEvent ativa(QEvent::ActivationChange);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QApplication::sendEvent(&f, &ativa);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // No run: Cancela ends at once, without a question.
    radeva().vgEstado = ESTADO_OCIOSO;
    f.botCancela_Click();
    EXPECT_TRUE(fim);
    EXPECT_EQ(caixas.size(), 2);
    janela = nullptr;
}

TEST_F(Janelas, FolderWithoutTheFileWarnsAndStaysChosen) {
    ConfiguracaoSQLite(casa.Dir());
    frmRadeva f;
    ASSERT_TRUE(f.Carrega());
    frmRadeva::DefineEscolhaPasta([](const QString&, const QString&) { return QStringLiteral("/tmp/nada"); });
    f.botDir_Click();
    EXPECT_EQ(f.txtDir->text(), QStringLiteral("/tmp/nada"));
    EXPECT_EQ(caixas, QStringList{QStringLiteral(
                          "Arquivo não existe no diretório informado!\r\n(/tmp/nada/DADOS.db)")});
    frmRadeva::DefineEscolhaPasta([](const QString&, const QString&) { return QString(); });
    f.botDir_Click();
    EXPECT_EQ(f.txtDir->text(), QStringLiteral("/tmp/nada"));
}

TEST_F(Janelas, SettingsDialogLayoutAndKeys) {
    ConfiguracaoBanco cfg;
    cfg.Diretorio = QStringLiteral("/pasta/");
    frmAdaptbd::DefineExibicao([&](frmAdaptbd& d) {
        // In twips at 15 a pixel: the content is two columns of 2565 and 90 between them.
        EXPECT_EQ(d.txtDirDb->geometry(), RetanguloEmPixels(QRect(120, 1605, 5220, 315)));
        EXPECT_EQ(d.botDir->geometry().right() + 1, PixelsX(120 + 5220 - 30));
        EXPECT_EQ(d.botCancela->geometry(), RetanguloEmPixels(QRect(120 + 5220 - 450, 4440, 450, 450)));
        EXPECT_EQ(d.botOk->geometry().right() + 1, d.botCancela->geometry().left());
        EXPECT_EQ(d.height(), PixelsY(4440 + 450 + 120));
        EXPECT_EQ(d.width(), PixelsX(5220 + 240));
        EXPECT_TRUE(d.txtServidor->isHidden());

        // Choosing the kind again resets name, password and template.
        d.txtNomeDb->setText(QStringLiteral("X"));
        d.txtStrConn->setPlainText(QStringLiteral("Y"));
        d.cboTipoDb_Click();
        EXPECT_EQ(d.txtNomeDb->text(), QStringLiteral("DADOS.db"));
        EXPECT_NE(d.txtStrConn->toPlainText(), QStringLiteral("Y"));

        // PostgreSQL: server and user instead of folder and provider.
        d.cboTipoDb->setCurrentIndex(1);
        d.cboTipoDb_Click();
        EXPECT_FALSE(d.txtServidor->isHidden());
        EXPECT_FALSE(d.txtUsuarioDb->isHidden());
        EXPECT_TRUE(d.txtDirDb->isHidden());
        d.cboTipoDb->setCurrentIndex(0);
        d.cboTipoDb_Click();

        // Enter moves on; an empty folder box takes the home folder; F4 opens the chooser.
        d.show();
        d.txtNomeDb->setFocus();
        QTest::keyClick(d.txtNomeDb, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), d.txtNomeDb);
        d.txtDirDb->clear();
        d.txtDirDb->setFocus();
        QFocusEvent foco(QEvent::FocusIn);
        QApplication::sendEvent(d.txtDirDb, &foco);
        EXPECT_EQ(d.txtDirDb->text(), ctx().g_dir_app);
        bool escolheu = false;
        frmAdaptbd::DefineEscolhaPasta([&](const QString& titulo, const QString&) {
            escolheu = true;
            EXPECT_TRUE(titulo.endsWith(QStringLiteral(" (ZORV VIEW.INI).")));
            return QStringLiteral("/outra");
        });
        QTest::keyClick(d.txtDirDb, Qt::Key_F4);
        EXPECT_TRUE(escolheu);
        frmAdaptbd::DefineEscolhaPasta({});

        // Confirming with No keeps the dialog; with Yes the folder gains its "/".
        resposta = RESPOSTA_NAO;
        d.botOk_Click();
        EXPECT_EQ(caixas.last(), CarregaResString(5070));
        resposta = RESPOSTA_SIM;
        d.botOk_Click();
    });
    frmAdaptbd d(cfg);
    EXPECT_EQ(d.Iniciaform(frmAdaptbd::MODO_BANCO), -1);
    EXPECT_EQ(cfg.Diretorio, QStringLiteral("/outra/"));
    EXPECT_EQ(cfg.Tipo, BANCO_SQLITE);
    // The station mode has no dialog: it answers 0.
    frmAdaptbd e(cfg);
    EXPECT_EQ(e.Iniciaform(frmAdaptbd::MODO_ESTACAO), 0);
}

TEST_F(Janelas, FieldGridScrollsHighlightsAndPicks) {
    EstadoRadeva& e = radeva();
    QStringList novos, antigos;
    for (int i = 0; i < 30; ++i)
        novos << QStringLiteral("Campo %1").arg(i);
    antigos << QStringLiteral("campo 3") << QStringLiteral("Outro");
    e.vgTabelaOrigem = QStringLiteral("Velha");
    e.PreparaMapeamento(novos, antigos);
    frmAdapDif d(e);
    d.Iniciaform(frmAdapDif::MODO_CAMPOS);
    d.show();
    const int linhas = d.Linhas();
    ASSERT_GT(linhas, 5);
    ASSERT_LT(linhas, 30);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("CAMPOS a adaptar"));
    EXPECT_EQ(d.labCpDestino[0]->text(), QStringLiteral(" Campo 0"));
    EXPECT_EQ(d.txtCpOrigem[3]->text(), QStringLiteral("Campo 3"));
    EXPECT_EQ(d.scrCp->maximum(), 29);

    // Highlight row 2, type a constant; scroll it out and back in.
    QTest::mouseClick(d.labCpDestino[2], Qt::LeftButton);
    EXPECT_EQ(d.vgCampoSel(), 2);
    EXPECT_TRUE(d.botCp->isVisible());
    EXPECT_TRUE(d.botLimpa->isEnabled());
    d.txtCpOrigem[2]->setText(QStringLiteral("10"));
    EXPECT_EQ(e.vgCamposOrigem[2], QStringLiteral("10"));
    d.scrCp->setValue(5);
    EXPECT_EQ(d.labCpDestino[0]->text(), QStringLiteral(" Campo 5"));
    EXPECT_FALSE(d.botCp->isVisible());
    EXPECT_EQ(d.vgLinhaSel(), -1);
    d.scrCp->setValue(1);
    EXPECT_TRUE(d.botCp->isVisible());
    EXPECT_EQ(d.vgLinhaSel(), 1);
    EXPECT_EQ(d.txtCpOrigem[1]->text(), QStringLiteral("10"));

    // "..": the old fields; a pick writes the highlighted field's source.
    frmAdapDif::DefineExibicaoCampos([](frmAdapCps& c) {
        EXPECT_EQ(c.lstCampos->count(), 2);
        c.lstCampos_Click(1);
    });
    d.botCp->click();
    EXPECT_EQ(e.vgCamposOrigem[2], QStringLiteral("Outro"));
    EXPECT_EQ(d.txtCpOrigem[1]->text(), QStringLiteral("Outro"));
    d.botLimpa_Click();
    EXPECT_EQ(e.vgCamposOrigem[2], QString());

    // The last field in the top row; the rows below empty and disabled, their clicks ignored.
    d.scrCp->setValue(29);
    EXPECT_EQ(d.labCpDestino[0]->text(), QStringLiteral(" Campo 29"));
    EXPECT_TRUE(d.labCpDestino[1]->text().isEmpty());
    EXPECT_FALSE(d.txtCpOrigem[1]->isEnabled());
    d.labCpDestino_Click(1);
    EXPECT_EQ(d.vgCampoSel(), 2);

    // Cria Nova leaves the table empty; Cancela cancels the run.
    d.BotCria_Click();
    EXPECT_TRUE(e.vgTabelaOrigem.isEmpty());
    frmAdapDif c(e);
    c.Iniciaform(frmAdapDif::MODO_CAMPOS);
    c.botCancela_Click();
    EXPECT_EQ(e.vgEstado, ESTADO_CANCELADO);

    // No fields: the grid is disabled.
    e.PreparaMapeamento({}, antigos);
    frmAdapDif vazio(e);
    vazio.Iniciaform(frmAdapDif::MODO_CAMPOS);
    EXPECT_FALSE(vazio.picCp->isEnabled());
}

TEST_F(Janelas, TablePickNeedsAChoice) {
    EstadoRadeva& e = radeva();
    e.vgEstado = ESTADO_RODANDO;
    frmAdapDif d(e);
    d.lstTabelas->addItems({QStringLiteral("Cores"), QStringLiteral("SYS~Velha")});
    d.Iniciaform(frmAdapDif::MODO_TABELA);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("TABELA a adaptar"));
    EXPECT_FALSE(d.botOk->isEnabled());
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.botOk->isEnabled());
    const QRect item = d.lstTabelas->visualItemRect(d.lstTabelas->item(0));
    QTest::mouseClick(d.lstTabelas->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_TRUE(d.botOk->isEnabled());
    d.botOk->click();
    EXPECT_EQ(e.vgTabelaOrigem, QStringLiteral("Cores"));
}

// A whole run from the start window, steered through the mapping dialogs as a user would.
// Steers the mapping dialogs of a run over the old database: the colours table taken from
// "Cores", the renamed fields typed into their source boxes; each dialog's message kept.
// `aoAbrir` runs as each dialog shows.
void ConduzMapeamento(QStringList& vistas, const std::function<void()>& aoAbrir = {}) {
    frmAdapDif::DefineExibicao([&vistas, aoAbrir](frmAdapDif& d) {
        if (aoAbrir) aoAbrir();
        vistas << d.labMsg->text();
        if (!d.lstTabelas->isHidden()) {
            const auto itens = d.lstTabelas->findItems(QStringLiteral("Cores"), Qt::MatchExactly);
            if (itens.isEmpty()) return d.BotCria->click();
            d.lstTabelas->setCurrentItem(itens.first());
            emit d.lstTabelas->itemClicked(itens.first());
            return d.botOk->click();
        }
        // Type into the source box of each named field, scrolling to it.
        const auto poe = [&](const QString& campo, const QString& origem) {
            const int k = int(d.Estado().vgCamposNovos.indexOf(campo));
            ASSERT_GE(k, 0);
            d.scrCp->setValue(k);
            d.labCpDestino_Click(0);
            d.txtCpOrigem[0]->selectAll();
            QTest::keyClicks(d.txtCpOrigem[0], origem);
        };
        if (d.labMsg->text().contains(QStringLiteral("CLIENTES")))
            poe(QStringLiteral("Tipo de pessoa"), QStringLiteral("JURÍDICA"));
        if (d.labMsg->text().contains(QStringLiteral("PW~USUARIOS"))) {
            poe(QStringLiteral("PW~Nome"), QStringLiteral("Nome"));
            poe(QStringLiteral("PW~Senha"), QStringLiteral("Senha"));
        }
        d.botOk->click();
    });
}

TEST_F(Janelas, RunSteeredThroughTheDialogs) {
    ConfiguracaoSQLite(casa.Dir());
    CriaBancoAntigo(casa.Dir());
    QStringList vistas;
    ConduzMapeamento(vistas);
    frmRadeva f;
    bool fim = false;
    ASSERT_NO_FATAL_FAILURE(Mostra(f, fim));
    resposta = RESPOSTA_NAO;
    f.botOk->click();
    EXPECT_TRUE(fim);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(vistas.filter(QStringLiteral("(COR)")).size() == 1)
        << vistas.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(caixas.filter(QStringLiteral("Radevação terminada")).size() == 1)
        << caixas.join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(topoNaCaixa.contains(true));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("confere"));
    db.setDatabaseName(casa.Arquivo(QStringLiteral("DADOS.db")));
    ASSERT_TRUE(db.open());
    RegistraFuncoesSQLite(MotorSQLite::Handle(db));
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), min(\"Tipo de pessoa\") FROM \"Clientes\"")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("JURÍDICA"));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM \"Cor\"")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM \"PW~Usuarios\"")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("confere"));
    janela = nullptr;
}

// A link another program puts at the copy-error log's name while the run goes (here while the
// first mapping dialog is open, before any row failed) is not followed: the run stops, the
// window says which file and why, and the file the link leads to and the database stay as
// they were.
TEST_F(Janelas, LigacaoPostaNoNomeDoLogDuranteAAdaptacaoDizPorQue) {
    ConfiguracaoSQLite(casa.Dir());
    CriaBancoAntigo(casa.Dir());
    const QString log = casa.Arquivo(QStringLiteral("DADOS.LOG"));
    const QString fora = casa.Arquivo(QStringLiteral("fora.txt"));
    ASSERT_TRUE(GravaBytes(fora, "intocado"));
    const QByteArray banco = Bytes(casa.Arquivo(QStringLiteral("DADOS.db")));
    QStringList vistas;
    bool plantou = false;
    ConduzMapeamento(vistas, [&] {
        if (vistas.isEmpty()) plantou = QFile::link(fora, log);
    });
    frmRadeva f;
    bool fim = false;
    ASSERT_NO_FATAL_FAILURE(Mostra(f, fim));
    resposta = RESPOSTA_NAO;
    QTest::mouseClick(f.botOk, Qt::LeftButton);
    janela = nullptr;
    ASSERT_TRUE(plantou);
    EXPECT_TRUE(fim);
    EXPECT_TRUE(
        caixas.contains(QStringLiteral("Arquivo ou diretório não pode ser acessado. Falta permissão ou "
                                       "existe outro usuário acessando o arquivo!\r\nNão foi possível "
                                       "criar ") +
                        log + QStringLiteral(": não é um arquivo comum")))
        << caixas.join(u'|').toStdString();
    EXPECT_TRUE(caixas.filter(QStringLiteral("ERRO DE INTEGRIDADE")).isEmpty())
        << caixas.join(u'|').toStdString();
    EXPECT_EQ(LeBytes(fora), "intocado");
    EXPECT_TRUE(QFileInfo(log).isSymLink());
    EXPECT_EQ(Bytes(casa.Arquivo(QStringLiteral("DADOS.db"))), banco);
}

// A copy of a home folder whose settings still name the original home's database: Ok asks
// before the run touches that database; No leaves it and its folder as they were, byte for
// byte, and Ok ready; Yes adapts it as before. A database in the home folder (or in a folder
// below it) asks nothing new.
TEST_F(Janelas, BancoForaDaPastaPerguntaAntesDeAdaptar) {
    const struct {
        bool fora;
        int resposta;
    } casos[] = {{true, RESPOSTA_NAO}, {true, RESPOSTA_SIM}, {false, RESPOSTA_NAO}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "fora " << c.fora << ", resposta " << c.resposta);
        QTemporaryDir original;
        const QString pasta =
            c.fora ? original.path() + QLatin1Char('/') : casa.Arquivo(QStringLiteral("dados/"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        ConfiguracaoSQLite(pasta);
        CriaBancoAntigo(pasta);
        const QString banco = pasta + QStringLiteral("DADOS.db");
        const QString pergunta = CarregaResStringParam(26600, QStringList{banco, ctx().g_dir_app});
        const QByteArray bytes = Bytes(banco);
        const QStringList arquivos = Pasta(pasta);
        const QDateTime alterado = QFileInfo(banco).lastModified();
        caixas.clear();
        DefineRespostaCaixa([&](const QString& texto, int, const QString&) {
            caixas << texto;
            return texto == pergunta ? c.resposta : int(RESPOSTA_NAO);
        });
        radeva() = EstadoRadeva{};
        QStringList vistas;
        ConduzMapeamento(vistas);
        frmRadeva f;
        ASSERT_TRUE(f.Carrega());
        f.show();
        ASSERT_EQ(f.txtDir->text(), pasta);
        QTest::mouseClick(f.botOk, Qt::LeftButton);
        EXPECT_EQ(caixas.count(pergunta), c.fora ? 1 : 0) << caixas.join(u'|').toStdString();
        const bool adaptou = !c.fora || c.resposta == RESPOSTA_SIM;
        EXPECT_EQ(caixas.filter(QStringLiteral("Radevação terminada")).size(), adaptou ? 1 : 0)
            << caixas.join(u'|').toStdString();
        if (adaptou) {
            EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("DADOS.ANT")));
        } else {
            EXPECT_EQ(caixas.size(), 1) << caixas.join(u'|').toStdString();
            EXPECT_EQ(Bytes(banco), bytes);
            EXPECT_EQ(Pasta(pasta), arquivos);
            EXPECT_EQ(QFileInfo(banco).lastModified(), alterado);
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.botOk->isEnabled());
            EXPECT_EQ(radeva().vgEstado, ESTADO_OCIOSO);
        }
    }
}

// The question whose yes deletes the stored queries, in the real message box: Enter takes its
// default answer, No, and the stored queries' file is still there after the run.
TEST_F(Janelas, ApagarConsultasTemNaoComoPadrao) {
    ConfiguracaoSQLite(casa.Dir());
    CriaBancoAntigo(casa.Dir());
    const QString consultas = casa.Arquivo(QStringLiteral("ZORV VIEW.INI"));
    GravaIni(QStringLiteral("Consultas"), QStringLiteral("1"), QStringLiteral("CLIENTES"), consultas);
    QStringList vistas, perguntas;
    ConduzMapeamento(vistas);
    DefineRespostaCaixa({});
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible()) return;
        perguntas << caixa->text();
        if (caixa->text().contains(QStringLiteral(".INI?")))
            QTest::keyClick(caixa, Qt::Key_Return);
        else if (QAbstractButton* nao = caixa->button(QMessageBox::No))
            nao->click();
        else
            QTest::keyClick(caixa, Qt::Key_Return);
    });
    vigia.start();
    frmRadeva f;
    janela = &f;
    ASSERT_TRUE(f.Carrega());
    f.show();
    f.botOk->click();
    vigia.stop();
    janela = nullptr;
    EXPECT_EQ(perguntas.filter(QStringLiteral(".INI?")).size(), 1) << perguntas.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(consultas));
}

} // namespace
