// The report e-mail dialog driven offscreen: recipient editing, the send checks, the "E-Mail"
// settings, the export hand-over, both ways out (SMTP to aiosmtpd, the mail program), and a
// report window's e-mail destination used from end to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "EsperaTeste.h"
#include "GBotao.h"
#include "Ini.h"
#include "PessoaNosDialogos.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelatorioListagemTeste.h"
#include "ServidorAiosmtpd.h"
#include "Twips.h"
#include "Win1252.h"
#include "frmEnviaEMail.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A report window whose e-mail export writes a few page pictures into a private folder, fails,
// or is cancelled, as the test chooses.
class JanelaRelatorioTeste : public QWidget, public ReportWindow {
public:
    enum class Modo { Exporta, Erro, Cancela };
    Modo modo = Modo::Exporta;
    QList<QByteArray> paginas{QByteArray("\x89PNG pagina 1"), QByteArray("\x89PNG pagina 2\0x", 16),
                              QByteArray("\x89PNG pagina 3")};
    int exportacoes = 0;
    QString pastaUsada;

    QString ProssegueExecucao(SaidaRelatorio, int, int, const QString&, bool) override { return {}; }
    QString EnviaEMailRel() override {
        ++exportacoes;
        pasta_ = std::make_unique<QTemporaryDir>();
        pastaUsada = pasta_->path();
        listados_.clear();
        arquivos_.clear();
        if (modo == Modo::Erro) return QStringLiteral("75 - Disco cheio");
        for (int i = 0; i < paginas.size(); ++i) {
            const QString a = pasta_->filePath(QStringLiteral("pagina%1.png").arg(i + 1));
            GravaBytes(a, paginas[i]);
            arquivos_ << a;
            listados_ += a + QLatin1Char('|');
        }
        return {};
    }
    ArquivosEmail TomaArquivosEmail() override {
        ArquivosEmail r{arquivos_, std::move(pasta_)};
        arquivos_.clear();
        return r;
    }
    void MostraErroExecucao(const QString&) override {}
    short vgCancelou() const override { return modo == Modo::Cancela ? -1 : 0; }
    QString vgArqExportados() const override { return listados_; }
    bool vgVisivel() const override { return true; }
    void SetVgVisivel(bool) override {}
    frmPreview* vgFP() const override { return nullptr; }
    QWidget* JanelaRelatorio() override { return this; }

private:
    std::unique_ptr<QTemporaryDir> pasta_;
    QStringList arquivos_;
    QString listados_;
};

class FrmEnviaEMail : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreArquivoRecursos());
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas.append({texto, estilo});
            return resposta;
        });
    }
    void TearDown() override {
        if (dlg) dlg->close();
        DefineRespostaCaixa(nullptr);
        FechaArquivoRecursos();
    }
    frmEnviaEMail* Abre() {
        janela.hide();
        dlg = frmEnviaEMail::Abre(&janela);
        return dlg;
    }
    // As typing does: the field's change handler runs.
    void Digita(QLineEdit* campo, const QString& texto) { campo->setText(texto); }
    void IncluiDestinatario(const QString& nome, const QString& endereco, int tipo) {
        dlg->botInclui->click();
        Digita(dlg->txtTo[0], nome);
        Digita(dlg->txtTo[1], endereco);
        dlg->cboTipoDest->setCurrentIndex(tipo);
        dlg->botSalva->click();
    }
    QString Ini(const QString& chave) { return LeIni(QStringLiteral("E-Mail"), chave, ctx().g_ini); }

    struct Caixa {
        QString texto;
        int estilo;
    };
    CasaTemporaria casa;
    JanelaRelatorioTeste janela;
    QPointer<frmEnviaEMail> dlg;
    QList<Caixa> caixas;
    int resposta = RESPOSTA_OK;
};

TEST_F(FrmEnviaEMail, IsATopLevelWindowNamedForTheBrowseWindows) {
    Abre();
    EXPECT_TRUE(dlg->isWindow());
    EXPECT_EQ(dlg->objectName(), QStringLiteral("frmEnviaEMail"));
    EXPECT_EQ(dlg->windowTitle(), CarregaResString(9240));
    EXPECT_TRUE(dlg->optFormato[0]->isChecked());
    EXPECT_FALSE(dlg->txtSmtp->isEnabled());
    dlg->optFormato[1]->click();
    EXPECT_TRUE(dlg->txtSmtp->isEnabled());
    EXPECT_TRUE(dlg->txtFrom[1]->isEnabled());
    EXPECT_FALSE(dlg->txtFrom[2]->isEnabled());
    dlg->close();
    EXPECT_TRUE(janela.isVisible());
}

// True when the button shows something: it looks other than a button of its size and state
// with neither picture nor text.
bool MostraAlgo(QPushButton* b) {
    QPushButton vazio;
    vazio.setEnabled(b->isEnabled());
    vazio.resize(b->size());
    return b->grab().toImage().convertToFormat(QImage::Format_RGB32) !=
           vazio.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The recipients' add, delete, store and cancel buttons and the send button show their
// pictures, enabled and disabled: before and after a click on add.
TEST_F(FrmEnviaEMail, BotoesMostramSuasFiguras) {
    Abre();
    QApplication::processEvents();
    const auto confere = [&](const char* quando) {
        for (QPushButton* b :
             {dlg->botInclui, dlg->botExclui, dlg->botSalva, dlg->botCancela, dlg->botEnviaEMail})
            EXPECT_TRUE(MostraAlgo(b))
                << quando << ": " << b->toolTip().toStdString() << (b->isEnabled() ? "" : " (desabilitado)");
    };
    confere("vendo");
    QTest::mouseClick(dlg->botInclui, Qt::LeftButton);
    ASSERT_TRUE(dlg->botSalva->isEnabled());
    confere("incluindo");
}

// A report window among the main window's documents: the dialog opens centred over the main
// window, in front of it, and the report's frame leaves with the report instead of standing
// there empty; closing the dialog brings both back.
TEST_F(FrmEnviaEMail, AbreCentradoSobreODonoSemMolduraVazia) {
    QMdiArea area;
    area.setGeometry(150, 100, 600, 450);
    auto* relatorio = new JanelaRelatorioTeste;
    QMdiSubWindow* moldura = area.addSubWindow(relatorio);
    area.show();
    relatorio->show();
    QApplication::processEvents();
    relatorio->hide();
    dlg = frmEnviaEMail::Abre(relatorio);
    QApplication::processEvents();
    EXPECT_EQ(dlg->parentWidget(), &area);
    const QRect dono = area.frameGeometry(), janela = dlg->frameGeometry();
    EXPECT_LE(std::abs(janela.center().x() - dono.center().x()), 1) << janela.x() << "," << janela.y();
    EXPECT_TRUE(dono.contains(janela.center())) << janela.x() << "," << janela.y();
    EXPECT_FALSE(moldura->isVisible());
    // The close box.
    dlg->close();
    EXPECT_TRUE(moldura->isVisible());
    EXPECT_TRUE(relatorio->isVisible());
}

// The dialog fits an 800 x 600 screen under a window manager (whose title bar and borders take
// 25 pixels of its height where offscreen takes 4): no smaller than it can be made, its frame
// leaves that room, so its send button can be reached. It opens at that size or less.
TEST_F(FrmEnviaEMail, FitsASmallScreen) {
    constexpr QSize kTela(800, 600);
    constexpr int kAlemDoOffscreen = 21;
    Abre();
    QApplication::processEvents();
    const QSize borda = dlg->frameGeometry().size() - dlg->size() + QSize(0, kAlemDoOffscreen);
    const QSize menor = dlg->minimumSizeHint().expandedTo(dlg->minimumSize());
    EXPECT_LE(menor.height() + borda.height(), kTela.height());
    EXPECT_LE(menor.width() + borda.width(), kTela.width());
    EXPECT_LE(dlg->height() + borda.height(), kTela.height());
    EXPECT_TRUE(dlg->botEnviaEMail->isVisibleTo(dlg));
}

TEST_F(FrmEnviaEMail, RecipientEditingMovesThroughItsThreeStates) {
    Abre();
    EXPECT_EQ(dlg->vgSituacao, 1);
    EXPECT_FALSE(dlg->botSalva->isEnabled());
    EXPECT_FALSE(dlg->botExclui->isEnabled());
    // Typing into an empty list starts a new row.
    QTest::keyClicks(dlg->txtTo[0], QStringLiteral("Ana"));
    EXPECT_EQ(dlg->vgSituacao, 2);
    EXPECT_TRUE(dlg->botSalva->isEnabled() && dlg->botCancela->isEnabled());
    EXPECT_FALSE(dlg->botInclui->isEnabled() || dlg->lstDest->isEnabled());
    Digita(dlg->txtTo[1], QStringLiteral("ana@cliente.com.br"));
    dlg->cboTipoDest->setCurrentIndex(1);
    dlg->botSalva->click();
    ASSERT_EQ(dlg->lstDest->topLevelItemCount(), 1);
    EXPECT_EQ(dlg->vgSituacao, 1);
    EXPECT_TRUE(dlg->botExclui->isEnabled());
    const QTreeWidgetItem* l = dlg->lstDest->topLevelItem(0);
    EXPECT_EQ(l->text(0), QStringLiteral("Ana"));
    EXPECT_EQ(l->text(1), QStringLiteral("ana@cliente.com.br"));
    EXPECT_EQ(l->text(2), CarregaResString(9220));

    // Changing a field of a shown row edits it; cancelling shows it again.
    QTest::keyClicks(dlg->txtTo[0], QStringLiteral(" Maria"));
    EXPECT_EQ(dlg->vgSituacao, 3);
    dlg->botCancela->click();
    EXPECT_EQ(dlg->vgSituacao, 1);
    EXPECT_EQ(dlg->txtTo[0]->text(), QStringLiteral("Ana"));
    QTest::keyClicks(dlg->txtTo[0], QStringLiteral(" Maria"));
    dlg->botSalva->click();
    EXPECT_EQ(dlg->lstDest->topLevelItemCount(), 1);
    EXPECT_EQ(l->text(0), QStringLiteral("Ana Maria"));

    // A new row with a list present, then deleting: No keeps it, Yes removes it.
    IncluiDestinatario(QStringLiteral("Bruno"), QStringLiteral("bruno@cliente.com.br"), 0);
    ASSERT_EQ(dlg->lstDest->topLevelItemCount(), 2);
    dlg->lstDest->setCurrentItem(dlg->lstDest->topLevelItem(1));
    EXPECT_EQ(dlg->txtTo[0]->text(), QStringLiteral("Bruno"));
    EXPECT_EQ(dlg->vgSituacao, 1);
    resposta = RESPOSTA_NAO;
    dlg->botExclui->click();
    EXPECT_EQ(dlg->lstDest->topLevelItemCount(), 2);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, CarregaResString(9216));
    // A question, with No as its default: yes deletes the recipient.
    EXPECT_EQ(caixas[0].estilo, CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO);
    resposta = RESPOSTA_SIM;
    dlg->botExclui->click();
    ASSERT_EQ(dlg->lstDest->topLevelItemCount(), 1);
    EXPECT_EQ(dlg->txtTo[0]->text(), QStringLiteral("Ana Maria"));

    // The authentication box copies the sender's address into the user name.
    dlg->optFormato[1]->click();
    Digita(dlg->txtFrom[1], QStringLiteral("loja@oficina.com.br"));
    dlg->chkAut->click();
    EXPECT_TRUE(dlg->txtFrom[2]->isEnabled());
    EXPECT_EQ(dlg->txtFrom[2]->text(), QStringLiteral("loja@oficina.com.br"));
    dlg->chkAut->click();
    EXPECT_FALSE(dlg->txtFrom[3]->isEnabled());
}

TEST_F(FrmEnviaEMail, SmtpSendChecksStopBeforeTheExport) {
    struct Caso {
        QString servidor, remetente;
        bool destinatario;
        int texto;
        int foco; // 0 server, 1 sender, 2 recipient name
    };
    for (const Caso& c : {Caso{"", "loja@oficina.com.br", true, 9210, 0}, Caso{"smtp.oficina.com.br", " ", true, 9212, 1},
                          Caso{"smtp.oficina.com.br", "loja@oficina.com.br", false, 9214, 2}}) {
        SCOPED_TRACE(c.texto);
        caixas.clear();
        Abre();
        dlg->show();
        dlg->activateWindow();
        dlg->optFormato[1]->click();
        dlg->txtSmtp->setText(c.servidor);
        dlg->txtFrom[1]->setText(c.remetente);
        if (c.destinatario) IncluiDestinatario(QStringLiteral("Ana"), QStringLiteral("ana@cliente.com.br"), 0);
        dlg->botEnviaEMail->click();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, CarregaResString(c.texto));
        EXPECT_EQ(caixas[0].estilo, CAIXA_EXCLAMACAO);
        QWidget* foco[] = {dlg->txtSmtp, dlg->txtFrom[1], dlg->txtTo[0]};
        EXPECT_EQ(dlg->focusWidget(), foco[c.foco]);
        EXPECT_EQ(janela.exportacoes, 0);
        EXPECT_FALSE(dlg->fraProgresso->isVisible());
        dlg->close();
        QTest::qWait(0);
        dlg = nullptr;
        // The next case starts from a clean list.
        GravaIni(QStringLiteral("E-Mail"), std::nullopt, std::nullopt, ctx().g_ini);
    }
}

// Tab in the message goes on to the next control and Shift+Tab comes back, as in every other
// box: neither types a character, and the message kept is the one typed.
TEST_F(FrmEnviaEMail, TabLeavesTheMessageAndTypesNothing) {
    Abre();
    ASSERT_NE(dlg, nullptr);
    QApplication::setActiveWindow(dlg);
    QTest::mouseClick(dlg->txtMensagem->viewport(), Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_EQ(QApplication::focusWidget(), dlg->txtMensagem);
    for (const char c : {'O', 'k'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), dlg->txtMensagem);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dlg->txtMensagem);
    dlg->close();
    EXPECT_EQ(Ini(QStringLiteral("Mensagem")), QStringLiteral("Ok"));
}

TEST_F(FrmEnviaEMail, SettingsRoundTripInWindows1252) {
    const QString ini = ctx().g_ini;
    const QChar s(216);
    GravaIni(QStringLiteral("E-Mail"), QStringLiteral("Número destinatários"), QStringLiteral("5"), ini);
    for (int i = 1; i <= 5; ++i)
        GravaIni(QStringLiteral("E-Mail"), QStringLiteral("Destinatário %1").arg(i),
                 QStringLiteral("Pessoa %1").arg(i) + s + QStringLiteral("p%1@cliente.com.br").arg(i) + s +
                     QString::number(i % 3),
                 ini);
    // A value written before the escaping existed reads as it stands.
    GravaIni(QStringLiteral("E-Mail"), QStringLiteral("Mensagem"), QStringLiteral("Segue o relatório."), ini);
    Abre();
    ASSERT_EQ(dlg->lstDest->topLevelItemCount(), 5);
    EXPECT_EQ(dlg->lstDest->topLevelItem(4)->text(2), CarregaResString(9222));
    EXPECT_EQ(dlg->txtTo[0]->text(), QStringLiteral("Pessoa 1"));
    EXPECT_EQ(dlg->txtMensagem->toPlainText(), QStringLiteral("Segue o relatório."));

    resposta = RESPOSTA_SIM;
    for (int i = 0; i < 3; ++i) {
        dlg->lstDest->setCurrentItem(dlg->lstDest->topLevelItem(1));
        dlg->botExclui->click();
    }
    ASSERT_EQ(dlg->lstDest->topLevelItemCount(), 2);
    const QString nome = QStringLiteral("Jo") + s + QStringLiteral("o Ørsted");
    dlg->lstDest->setCurrentItem(dlg->lstDest->topLevelItem(1));
    Digita(dlg->txtTo[0], nome);
    dlg->botSalva->click();
    const QString mensagem = QStringLiteral("Bom dia,\n\nsegue em C:\\relatórios\\n o arquivo.\nAté logo");
    dlg->txtMensagem->setPlainText(mensagem);
    dlg->txtAssunto->setText(QStringLiteral("Peças de março"));
    dlg->optFormato[1]->click();
    dlg->txtSmtp->setText(QStringLiteral("smtp.oficina.com.br:587"));
    dlg->close();

    EXPECT_EQ(Ini(QStringLiteral("Número destinatários")), QStringLiteral("2"));
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(Ini(QStringLiteral("Destinatário %1").arg(i)), QString()) << i;
    EXPECT_EQ(Ini(QStringLiteral("Formato")), QStringLiteral("1"));
    const QByteArray bruto = LeBytes(ini);
    // One line for the message, and the name's character 216 as one Windows-1252 byte.
    EXPECT_TRUE(bruto.contains("Mensagem=Bom dia,\\n\\nsegue em C:\\\\relat\xF3rios\\\\n o arquivo.\\nAt\xE9 logo\r\n") ||
                bruto.contains("Mensagem=Bom dia,\\n\\nsegue em C:\\\\relat\xF3rios\\\\n o arquivo.\\nAt\xE9 logo\n"))
        << bruto.toStdString();
    EXPECT_TRUE(bruto.contains("Jo\xD8o \xD8rsted\xD8p5@cliente.com.br\xD8" "2")) << bruto.toStdString();
    EXPECT_FALSE(bruto.contains("Senha"));

    Abre();
    ASSERT_EQ(dlg->lstDest->topLevelItemCount(), 2);
    EXPECT_EQ(dlg->lstDest->topLevelItem(1)->text(0), nome);
    EXPECT_EQ(dlg->lstDest->topLevelItem(1)->text(1), QStringLiteral("p5@cliente.com.br"));
    EXPECT_EQ(dlg->lstDest->topLevelItem(1)->text(2), CarregaResString(9222));
    EXPECT_EQ(dlg->txtMensagem->toPlainText(), mensagem);
    EXPECT_EQ(dlg->txtAssunto->text(), QStringLiteral("Peças de março"));
    EXPECT_TRUE(dlg->optFormato[1]->isChecked());
    EXPECT_EQ(dlg->txtSmtp->text(), QStringLiteral("smtp.oficina.com.br:587"));
}

TEST_F(FrmEnviaEMail, AFailedOrCancelledExportSendsNothingAndLeavesNoFolder) {
    struct Caso {
        JanelaRelatorioTeste::Modo modo;
        QString texto;
        int estilo;
    };
    for (const Caso& c : {Caso{JanelaRelatorioTeste::Modo::Erro,
                               CarregaResString(9228) + "\n\n" + CarregaResString(9230) + "75 - Disco cheio", CAIXA_PARE},
                          Caso{JanelaRelatorioTeste::Modo::Cancela, CarregaResString(9232), CAIXA_EXCLAMACAO}}) {
        caixas.clear();
        janela.modo = c.modo;
        Abre();
        // A server nobody listens at: anything that tried to send would fail loudly.
        dlg->optFormato[1]->click();
        dlg->txtSmtp->setText(QStringLiteral("127.0.0.1:1"));
        dlg->txtFrom[1]->setText(QStringLiteral("loja@oficina.com.br"));
        IncluiDestinatario(QStringLiteral("Ana"), QStringLiteral("ana@cliente.com.br"), 0);
        dlg->botEnviaEMail->click();
        QTest::qWait(0);
        EXPECT_TRUE(dlg.isNull());
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, c.texto);
        EXPECT_EQ(caixas[0].estilo, c.estilo);
        EXPECT_FALSE(QDir(janela.pastaUsada).exists());
        EXPECT_TRUE(janela.isVisible());
        GravaIni(QStringLiteral("E-Mail"), std::nullopt, std::nullopt, ctx().g_ini);
    }
}

TEST_F(FrmEnviaEMail, SmtpSendReachesTheServerWithThePagePictures) {
    ServidorAiosmtpd servidor;
    ASSERT_TRUE(servidor.Inicia());
    Abre();
    dlg->optFormato[1]->click();
    dlg->txtSmtp->setText(QStringLiteral("127.0.0.1:%1").arg(servidor.Porta()));
    dlg->txtFrom[0]->setText(QStringLiteral("Oficina São José"));
    dlg->txtFrom[1]->setText(QStringLiteral("loja@oficina.com.br"));
    IncluiDestinatario(QStringLiteral("Ana"), QStringLiteral("ana@cliente.com.br"), 0);
    IncluiDestinatario(QStringLiteral("Bruno"), QStringLiteral("bruno@cliente.com.br"), 0);
    IncluiDestinatario(QStringLiteral("Cíntia"), QStringLiteral("cintia@cliente.com.br"), 1);
    IncluiDestinatario(QStringLiteral("Oculto"), QStringLiteral("oculto@cliente.com.br"), 2);
    dlg->txtAssunto->setText(QStringLiteral("Relatório de peças"));
    dlg->txtMensagem->setPlainText(QStringLiteral("Segue o relatório."));
    dlg->botEnviaEMail->click();
    EXPECT_TRUE(dlg->fraProgresso->isVisible());
    EXPECT_FALSE(dlg->fraDest->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caixas.isEmpty(); }, 30000));
    EXPECT_EQ(caixas[0].texto, CarregaResString(9234));
    EXPECT_EQ(dlg->pbgEnvia->value(), 100);
    EXPECT_EQ(dlg->labEnviaProg->text(), QStringLiteral("100 %"));
    EXPECT_GT(dlg->lstProgresso->count(), 0);
    EXPECT_TRUE(dlg->botConcluido->isEnabled());
    EXPECT_FALSE(dlg->botAborta->isEnabled());
    // The files went with the sending.
    EXPECT_FALSE(QDir(janela.pastaUsada).exists());
    // Sent at most once per opening.
    dlg->botEnviaEMail->click();
    EXPECT_EQ(janela.exportacoes, 1);
    dlg->botConcluido->click();
    QTest::qWait(0);
    EXPECT_TRUE(dlg.isNull());

    EXPECT_EQ(servidor.Envelope(0)[QStringLiteral("para")].toVariant().toStringList(),
              (QStringList{"ana@cliente.com.br", "bruno@cliente.com.br", "cintia@cliente.com.br", "oculto@cliente.com.br"}));
    const QJsonObject m = servidor.LeMensagem(0);
    EXPECT_EQ(m[QStringLiteral("from")].toString(), QStringLiteral("Oficina São José <loja@oficina.com.br>"));
    EXPECT_EQ(m[QStringLiteral("to")].toString(), QStringLiteral("Ana <ana@cliente.com.br>, Bruno <bruno@cliente.com.br>"));
    EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("Cíntia <cintia@cliente.com.br>"));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Relatório de peças"));
    EXPECT_TRUE(m[QStringLiteral("corpo")].toString().contains(QStringLiteral("Segue o relatório.")));
    const QJsonArray partes = m[QStringLiteral("partes")].toArray();
    ASSERT_EQ(partes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(partes[i][QStringLiteral("nome")].toString(), QStringLiteral("pagina%1.png").arg(i + 1));
        EXPECT_EQ(QByteArray::fromBase64(partes[i][QStringLiteral("bytes")].toString().toLatin1()), janela.paginas[i]);
    }
}

// A report sent straight to the server, as a person does it: the dialog opened, its form
// filled by clicks and keys, the send clicked and the message it ends with read and answered
// by Enter. Answers that message; the keyboard is then where the dialog and the window system
// leave it.
class EnvioPeloServidor : public FrmEnviaEMail {
protected:
    void SetUp() override {
        FrmEnviaEMail::SetUp();
        DefineRespostaCaixa(nullptr);
    }
    static void Clica(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void Escreve(QWidget* campo, const QString& texto) {
        Clica(campo);
        QTest::keyClicks(QApplication::focusWidget(), texto);
    }
    QString Envia(const ServidorAiosmtpd& servidor) {
        GravaIni(QStringLiteral("E-Mail"), std::nullopt, std::nullopt, ctx().g_ini);
        Abre();
        if (!Ate([&] { return dlg && dlg->isActiveWindow(); }, 10000)) return QStringLiteral("not active");
        // On the option's circle, as a hand clicks it.
        QTest::mouseClick(dlg->optFormato[1], Qt::LeftButton, {},
                          QPoint(6, dlg->optFormato[1]->height() / 2));
        Escreve(dlg->txtSmtp, QStringLiteral("127.0.0.1:%1").arg(servidor.Porta()));
        Escreve(dlg->txtFrom[1], QStringLiteral("loja@oficina.com.br"));
        Clica(dlg->botInclui);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ana"));
        Escreve(dlg->txtTo[1], QStringLiteral("ana@cliente.com.br"));
        Clica(dlg->botSalva);
        Escreve(dlg->txtAssunto, QStringLiteral("Tabela de precos"));
        RoteiroModal pessoa;
        QString aviso;
        pessoa.Quando<QMessageBox>(
            QStringLiteral("lê o aviso e dá Enter"),
            [](QMessageBox* caixa) { return caixa->isActiveWindow(); },
            [&aviso](QMessageBox* caixa) {
                aviso = caixa->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        Clica(dlg->botEnviaEMail);
        if (!Ate([&] { return pessoa.Faltam().isEmpty() && dlg && dlg->botConcluido->isEnabled(); }, 30000))
            return QStringLiteral("no end of the send");
        return aviso;
    }
    // Waits for the keyboard on "Concluído".
    ::testing::AssertionResult NoConcluido() {
        if (Ate([&] { return dlg && QApplication::focusWidget() == dlg->botConcluido; }, 10000))
            return ::testing::AssertionSuccess();
        QWidget* foco = QApplication::focusWidget();
        return ::testing::AssertionFailure()
               << "the keyboard is on " << (foco ? foco->metaObject()->className() : "nothing") << " "
               << (foco ? foco->toolTip().toStdString() : std::string());
    }
};

// Taken by the server or refused, the send ends with the keyboard on "Concluído", and Enter,
// Esc or Ctrl+F4 typed where it is closes the window, as in the program's other dialogs.
TEST_F(EnvioPeloServidor, TheKeysEndTheWindow) {
    const struct {
        bool recusa;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
    } casos[] = {
        {false, Qt::Key_Return, Qt::NoModifier},  {false, Qt::Key_Escape, Qt::NoModifier},
        {false, Qt::Key_F4, Qt::ControlModifier}, {true, Qt::Key_Return, Qt::NoModifier},
        {true, Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.recusa ? "refused" : "taken") + ", " +
                     QKeySequence(c.tecla | c.modificador).toString().toStdString());
        ServidorAiosmtpd servidor;
        ASSERT_TRUE(servidor.Inicia(c.recusa));
        const QString aviso = Envia(servidor);
        EXPECT_TRUE(aviso.startsWith(CarregaResString(c.recusa ? 9236 : 9234))) << aviso.toStdString();
        ASSERT_TRUE(NoConcluido());
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.modificador);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dlg.isNull());
        EXPECT_TRUE(janela.isVisible());
        if (dlg) dlg->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.recusa) {
            EXPECT_FALSE(servidor.Existe(0));
        } else {
            EXPECT_EQ(servidor.Envelope(0)[QStringLiteral("para")].toVariant().toStringList(),
                      QStringList{"ana@cliente.com.br"});
            EXPECT_EQ(servidor.LeMensagem(0)[QStringLiteral("subject")].toString(),
                      QStringLiteral("Tabela de precos"));
            EXPECT_FALSE(servidor.Existe(1));
        }
    }
}

// The form filled with the mouse, the message answered by Enter: "Concluído" shows that it has
// the keyboard (it paints otherwise once a click has taken the keyboard to the progress list).
TEST_F(EnvioPeloServidor, ConcluidoShowsTheKeyboard) {
    for (const bool recusa : {false, true}) {
        SCOPED_TRACE(recusa ? "refused" : "taken");
        ServidorAiosmtpd servidor;
        ASSERT_TRUE(servidor.Inicia(recusa));
        Envia(servidor);
        ASSERT_TRUE(NoConcluido());
        const QImage comFoco = dlg->botConcluido->grab().toImage();
        Clica(dlg->lstProgresso);
        ASSERT_FALSE(dlg->botConcluido->hasFocus());
        EXPECT_NE(dlg->botConcluido->grab().toImage(), comFoco);
        dlg->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmEnviaEMail, MailProgramPathHandsEverythingToXdgEmail) {
    // A stand-in xdg-email first on PATH that records its arguments, each ended by a NUL.
    QTemporaryDir bin;
    const QString registro = bin.filePath(QStringLiteral("argumentos"));
    const QString script = bin.filePath(QStringLiteral("xdg-email"));
    GravaBytes(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\n")
                           .arg(registro)
                           .toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);

    Abre();
    IncluiDestinatario(QStringLiteral("Ana"), QStringLiteral("ana@cliente.com.br"), 0);
    IncluiDestinatario(QStringLiteral("Cíntia"), QStringLiteral("cintia@cliente.com.br"), 1);
    dlg->txtAssunto->setText(QStringLiteral("Relatório"));
    dlg->txtMensagem->setPlainText(QStringLiteral("Linha 1\nLinha 2"));
    dlg->botEnviaEMail->click();
    qputenv("PATH", path);

    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, CarregaResString(9239));
    EXPECT_EQ(caixas[0].estilo, CAIXA_INFORMACAO);
    QStringList args = QString::fromUtf8(LeBytes(registro)).split(QChar(0));
    ASSERT_EQ(args.takeLast(), QString());
    QStringList esperados{"--utf8", "--cc", "cintia@cliente.com.br", "--subject", "Relatório", "--body", "Linha 1\nLinha 2"};
    for (int i = 1; i <= 3; ++i) esperados << "--attach" << QDir(janela.pastaUsada).filePath(QStringLiteral("pagina%1.png").arg(i));
    esperados << "ana@cliente.com.br";
    EXPECT_EQ(args, esperados);
    EXPECT_TRUE(dlg->botConcluido->isEnabled());
    EXPECT_FALSE(QDir(janela.pastaUsada).exists());
}

} // namespace

namespace {

// A click where a person points: an option on its mark, anything else in its middle.
void Clica(QWidget* w) {
    const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
    QApplication::processEvents();
}

// Typed over whatever the focused box of `janela` holds, the window made the active one first
// (offscreen no window manager gives it back when another closes).
void Teclas(QWidget* janela, const QString& texto) {
    if (QApplication::activeWindow() != janela) QApplication::setActiveWindow(janela);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
    // One key a character; an accented one comes with its text, as a keyboard layout gives it.
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        QTest::sendKeyEvent(QTest::Click, foco,
                            u < 0x80 ? Qt::Key(QChar(u).toUpper().unicode()) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
    QApplication::processEvents();
}

// Into the box under the pointer, typed over what it held.
void Digita(QWidget* janela, QWidget* caixa, const QString& texto) {
    Clica(caixa);
    ASSERT_EQ(QApplication::focusWidget(), caixa);
    Teclas(janela, texto);
}

} // namespace

// A report window sent to "Destinatário de Correio" with an "Arquivo de saída" typed: the report
// is written to that file, as the file destination writes it, and that file goes attached; the
// live database's file stays refused there as everywhere.
TEST(RelatorioPorEMail, ArquivoDigitadoEEscritoEAnexado) {
    ServidorAiosmtpd servidor;
    ASSERT_TRUE(servidor.Inicia());
    BancoDeTeste b(Motor::SQLite);
    ASSERT_TRUE(AbreArquivoRecursos());
    FixaTwipsPorPixel(15);
    ctx().g_sep_decimal = QStringLiteral(",");
    for (int i = 1; i <= 30; ++i)
        b.Sql(QStringLiteral(
                  "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Preço de venda\") "
                  "VALUES (?, ?, ?)"),
              {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("PEÇA %1").arg(i),
               i * 1.5});
    QStringList caixas;
    DefineRespostaCaixa([&caixas](const QString& texto, int, const QString&) {
        caixas << texto;
        return int(RESPOSTA_OK);
    });
    frmEnviaEMail::Registra();
    QDir(b.Casa().Dir()).mkdir(QStringLiteral("saídas"));
    const QString banco = b.Casa().Dir() + QStringLiteral("DADOS.db");
    const QByteArray bancoAntes = LeBytes(banco).left(100);

    const struct {
        const char* caso;
        QString arquivo;
        bool enviado;
    } casos[] = {
        {"arquivo digitado", b.Casa().Dir() + QStringLiteral("saídas/Relatório de peças.txt"), true},
        {"o banco aberto", banco, false},
    };
    int enviados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        RelatorioListagemTeste f(&b.Banco());
        f.show();
        QApplication::setActiveWindow(&f);
        Clica(f.opcFrame0Cp[DestCorreio]);
        Clica(f.txtCampo[2]);
        ASSERT_EQ(QApplication::focusWidget(), f.txtCampo[2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(f.txtCampo[2]->text(), QStringLiteral("Texto (ASCII)"));
        Digita(&f, f.txtCampo[3], c.arquivo);
        ASSERT_EQ(f.txtCampo[3]->text(), c.arquivo);
        Clica(f.botOk);
        ASSERT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        // The report hid itself: the dialog stands on its own (with no main window here).
        QPointer<frmEnviaEMail> dlg;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<frmEnviaEMail*>(w); e && e->isVisible()) dlg = e;
        ASSERT_TRUE(dlg && dlg->isVisible());
        EXPECT_FALSE(f.isVisible());

        QApplication::setActiveWindow(dlg);
        Clica(dlg->optFormato[1]);
        Digita(dlg, dlg->txtSmtp, QStringLiteral("127.0.0.1:%1").arg(servidor.Porta()));
        Digita(dlg, dlg->txtFrom[1], QStringLiteral("loja@oficina.com.br"));
        Digita(dlg, dlg->txtTo[0], QStringLiteral("Ana"));
        Digita(dlg, dlg->txtTo[1], QStringLiteral("ana@cliente.com.br"));
        Clica(dlg->botSalva);
        Digita(dlg, dlg->txtAssunto, QStringLiteral("Listagem de peças"));
        Clica(dlg->botEnviaEMail);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caixas.isEmpty(); }, 30000));
        if (!c.enviado) {
            // The export is refused before anything is written or sent.
            EXPECT_TRUE(caixas[0].startsWith(CarregaResString(9228))) << caixas[0].toStdString();
            EXPECT_TRUE(caixas[0].contains(QStringLiteral("DADOS.db"))) << caixas[0].toStdString();
            EXPECT_FALSE(servidor.Existe(enviados));
            EXPECT_EQ(LeBytes(banco).left(100), bancoAntes);
            EXPECT_EQ(b.Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Peças ou serviços\"")),
                      QStringList{"30"});
            QTest::qWait(0);
            EXPECT_TRUE(dlg.isNull());
            continue;
        }
        EXPECT_EQ(caixas, QStringList{CarregaResString(9234)});
        Clica(dlg->botConcluido);
        QTest::qWait(0);
        EXPECT_TRUE(dlg.isNull());
        EXPECT_TRUE(f.isVisible());

        // The file stays where it was named, and it is what went.
        const QByteArray escrito = LeBytes(c.arquivo);
        EXPECT_TRUE(DeWin1252(escrito).contains(QStringLiteral("PEÇA 30")))
            << escrito.left(300).toStdString();
        const QJsonArray partes = servidor.LeMensagem(enviados++)[QStringLiteral("partes")].toArray();
        ASSERT_EQ(partes.size(), 1);
        EXPECT_EQ(partes[0][QStringLiteral("nome")].toString(), QFileInfo(c.arquivo).fileName());
        EXPECT_EQ(QByteArray::fromBase64(partes[0][QStringLiteral("bytes")].toString().toLatin1()), escrito);
    }
    ReportForm::AbreEnvioEmail = nullptr;
    DefineRespostaCaixa(nullptr);
    FixaTwipsPorPixel(0);
    FechaArquivoRecursos();
}
