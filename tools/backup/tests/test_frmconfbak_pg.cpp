// The backup settings window opened from its menu entry in the real main window, on SQLite and
// on PostgreSQL as database 1: the proposed job file, every page edited by hand and applied
// (the job file's bytes, ZORV.INI and the refresh marker), discard, the closing guard (also
// when the main window closes), a failed apply, and the worked examples of the time box, the
// counts and the schedule editor.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <sys/stat.h>

#include "Configuracoes.h"
#include "Embaralha.h"
#include "EsperaTeste.h"
#include "GBotao.h"
#include "Ini.h"
#include "JanelaCadastroTeste.h"
#include "RegistroConfiguracaoBackup.h"
#include "TarefaBackup.h"
#include "TeclasFechamentoTeste.h"
#include "Win1252.h"
#include "frmConfBak.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

int Modo(const QString& arquivo) {
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class ConfBak : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        qputenv("ZORV_SERVICO", "processo");
        RegistraConfiguracaoBackup();
        frmConfBak::DefineProgramaServico(qEnvironmentVariable("ZORV_SHARE_DIR") + "/quorvel");
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_chave_senha = CarregaResString(1026);
        janela->AtualizaEntradasRegistradas();
    }
    void TearDown() override {
        JanelaCadastroTeste::TearDown();
        frmConfBak::DefineProgramaServico(QString());
    }

    frmConfBak* Abre() {
        QAction* acao = janela->Menu(QStringLiteral("Menu_ConfBack"));
        EXPECT_TRUE(acao && acao->isEnabled());
        if (!acao) return nullptr;
        acao->trigger();
        QApplication::processEvents();
        return janela->findChild<frmConfBak*>();
    }
    // A click in the middle; on a check box or option button, on its mark.
    static void Clica(QWidget* w) {
        const bool marca = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(marca ? 7 : w->width() / 2, w->height() / 2));
    }
    static void Pagina(frmConfBak* f, int i) {
        QTabBar* barra = f->tabBackup->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    }
    // Types each character as a key of its own (accented letters included), over what the box
    // holds.
    static void Teclas(QWidget* w, const QString& texto) {
        for (const QChar c : texto) {
            const ushort u = c.unicode();
            QTest::sendKeyEvent(QTest::Click, w,
                                u < 0x80 ? Qt::Key(QChar(u).toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        }
    }
    static void Digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            Teclas(e, texto);
    }
    static void DigitaTexto(QPlainTextEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        Teclas(e, texto);
    }
    // Leaves the time box for the list, as a click elsewhere does.
    static void SaiDaHora(frmConfBak* f) {
        f->lstHorarios->setFocus();
        QApplication::processEvents();
    }
    static void Escolhe(QComboBox* c, int indice) {
        c->setFocus();
        while (c->currentIndex() < indice)
            QTest::keyClick(c, Qt::Key_Down);
    }
    void Horario(frmConfBak* f, int periodo, const QString& hora) {
        Clica(f->botInclui);
        Escolhe(f->cboPeriodo, periodo);
        Digita(f->txtCp, hora);
        SaiDaHora(f);
        Clica(f->botSalva);
    }
    // Clicks the spinner's upper (up) or lower (down) arrow.
    static void Seta(frmConfBak* f, bool acima) {
        QScrollBar* s = f->vscHorario;
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, acima ? 2 : s->height() - 3));
    }
    QString DirBanco() const { return GetParam() == Motor::SQLite ? casa.Dir() : ctx().g_dir_app; }
    // What the job names: the SQLite file's folder, or the workstation's PostgreSQL server.
    QString DirBancoTarefa() const { return GetParam() == Motor::SQLite ? casa.Dir() : QString(); }
    QByteArray ServidorTarefa() const {
        if (GetParam() == Motor::SQLite) return {};
        return "Tipo banco=PostgreSQL\r\nServidor banco=" + qgetenv("ZORV_PG_SOCKET") +
               "\r\nUsu\xE1rio banco=postgres\r\nSenha banco=" + ParaWin1252(CodificaTexto("pg:senha")) +
               "\r\n";
    }
    QString Padrao() const { return ArquivoTarefaPadrao(DirBanco(), nomeBanco); }
    QStringList Pedidos(const QString& texto) const { return caixas.filter(texto); }

    // Every page edited as a user does.
    void EditaTudo(frmConfBak* f) {
        Clica(f->chkHabilitado);
        Digita(f->txtResponsavel, QString::fromUtf8("João"));
        Digita(f->txtSenha, "segredo");
        DigitaTexto(f->txtComplemento, "Loja 2");
        Pagina(f, 1);
        Digita(f->txtDirBackup, "/srv/backup");
        Digita(f->txtNomeBackup, "Oficina");
        Digita(f->txtNumBackup[0], "7");
        Clica(f->chkFazer[0]);
        Digita(f->txtNumBackup[1], "4");
        Clica(f->optArmazena[1]);
        Digita(f->txtDirHistorico, casa.Dir() + "hist");
        Pagina(f, 2);
        Clica(f->chkEMail);
        const char* email[] = {"mail.exemplo", "dono@exemplo", "backup@exemplo", "ok", "falhou"};
        for (int i = 0; i < 5; ++i)
            Digita(f->txtEMail[i], email[i]);
        DigitaTexto(f->txtMensagem, "Conferir");
        Pagina(f, 3);
        Horario(f, 0, "07:30");
        Horario(f, 6, "1845");
    }
    QByteArray Ouro() const {
        QByteArray b =
            "[Configura\xE7\xF5"
            "es gerais]\r\nNome sistema=ZORV\r\nNome banco=" +
            nomeBanco.toUtf8() + "\r\nDir banco=" + DirBancoTarefa().toUtf8() +
            "\r\nBackup habilitado=1\r\nRespons\xE1vel=Jo\xE3o\r\nSenha=" +
            ParaWin1252(CodificaTexto("segredo")) + "\r\nComplemento=Loja 2\r\n" + ServidorTarefa() +
            "[Armazenamento]\r\nDiret\xF3rio para backup=/srv/backup/\r\n"
            "Nome para o backup=Oficina\r\nN\xFAmero de backups di\xE1rios=7\r\n"
            "N\xFAmero de backups semanais=4\r\nN\xFAmero de backups mensais=\r\n"
            "N\xFAmero de backups anuais=\r\nFazer backup semanal=1\r\nFazer backup mensal=0\r\n"
            "Fazer backup anual=0\r\nA\xE7\xE3o para arquivos antigos=1\r\n"
            "Diret\xF3rio de hist\xF3rico=" +
            casa.Dir().toUtf8() +
            "hist/\r\n[Configura\xE7\xF5"
            "es para e-mail]\r\nEnviar e-mail de notifica\xE7\xE3o=1\r\nServidor SMTP=mail.exemplo\r\n"
            "Endere\xE7o TO=dono@exemplo\r\nEndere\xE7o FROM=backup@exemplo\r\nAssunto sucesso=ok\r\n"
            "Assunto erro=falhou\r\nMensagem adicional=Conferir\r\n[Agendamento]\r\nN\xFAmero=2\r\n"
            "Item 1=Di\xE1rio|07:30\r\nItem 2=Sexta|18:45\r\n";
        return b;
    }
};

// On a PostgreSQL workstation the job names the workstation's own server, login and password
// (scrambled), so the service backs that database up.
TEST_P(ConfBak, PropoePadraoEditaTodasAsPaginasEAplica) {
    ASSERT_EQ(LeIni("Geral", QString::fromUtf8("Serviço de backup"), ctx().g_ini), "");
    banco->SetPassword("pg:senha"); // the local socket trusts: the password is only carried
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtServico->text(), Padrao());
    EXPECT_EQ(f->txtBanco->text(), GetParam() == Motor::SQLite
                                       ? casa.Dir() + nomeBanco
                                       : QString::fromUtf8("PostgreSQL \"%1\" em %2, usuário postgres")
                                             .arg(nomeBanco, qEnvironmentVariable("ZORV_PG_SOCKET")));
    EXPECT_FALSE(f->botAplicar->Enabled());
    // A fresh job: the backup is off, so only "Geral" (where it is turned on) and the service
    // page can be chosen.
    EXPECT_TRUE(f->tabBackup->tabBar()->isTabEnabled(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(f->tabBackup->tabBar()->isTabEnabled(i)) << i;
    EXPECT_TRUE(f->tabBackup->tabBar()->isTabEnabled(4));

    EditaTudo(f);
    EXPECT_TRUE(f->botAplicar->Enabled());
    Clica(f->botAplicar);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    EXPECT_FALSE(f->botAplicar->Enabled());
    EXPECT_FALSE(f->botCancelar->Enabled());

    const QString cfg = Padrao();
    EXPECT_EQ(teste::LeBytes(cfg), Ouro());
    EXPECT_EQ(Modo(cfg), 0600);
    EXPECT_EQ(LeIni("Geral", QString::fromUtf8("Serviço de backup"), ctx().g_ini), cfg);
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(cfg).path() + "/VorqaRefresh.at"));
    const TarefaBackup t = LeTarefaBackup(cfg);
    EXPECT_EQ(t.nomeBanco, nomeBanco);
    EXPECT_EQ(t.dirBanco, DirBancoTarefa());
    EXPECT_EQ(EhTarefaPostgreSQL(t), GetParam() == Motor::PostgreSQL);
    EXPECT_EQ(DecodificaTexto(t.senha), "segredo");
    EXPECT_EQ(t.dirBackup, "/srv/backup/");
    ASSERT_EQ(t.itens.size(), 2);
    EXPECT_EQ(t.itens[1].Texto(), "Sexta|18:45");
    // The folders show as stored.
    EXPECT_EQ(f->txtDirBackup->text(), "/srv/backup/");
}

// Tab in either memo goes on to the next control, as from every box, and types nothing: the job
// keeps the texts as typed.
TEST_P(ConfBak, TabSaiDosMemosSemEntrarNoTexto) {
    banco->SetPassword("pg:senha"); // the job written carries the workstation's login
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    EditaTudo(f);
    for (const auto& [pagina, memo] : {std::pair{0, f->txtComplemento}, std::pair{2, f->txtMensagem}}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        Pagina(f, pagina);
        // A click after the end of the text puts the caret there.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(memo->viewport()->width() - 4, 6));
        ASSERT_EQ(QApplication::focusWidget(), memo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), memo);
    }
    Clica(f->botAplicar);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    EXPECT_EQ(teste::LeBytes(Padrao()), Ouro());
}

TEST_P(ConfBak, DescartarTrazOsValoresDoArquivo) {
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    EditaTudo(f);
    Clica(f->botAplicar);
    Pagina(f, 0);
    Digita(f->txtResponsavel, "Outro");
    Clica(f->chkHabilitado);
    EXPECT_TRUE(f->botCancelar->Enabled());
    Clica(f->botCancelar);
    EXPECT_EQ(f->txtResponsavel->text(), QString::fromUtf8("João"));
    EXPECT_TRUE(f->chkHabilitado->isChecked());
    EXPECT_EQ(f->txtSenha->text(), "segredo");
    EXPECT_EQ(f->lstHorarios->topLevelItemCount(), 2);
    EXPECT_FALSE(f->botAplicar->Enabled());
}

TEST_P(ConfBak, FechamentoComAlteracoesEhRecusadoTambemAoFecharOPrograma) {
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    Clica(f->chkHabilitado);
    Digita(f->txtResponsavel, "Pendente");
    const QString aviso = CarregaResString(10118) + "\r\n" + CarregaResString(10119);

    Abridores::SubJanela(f)->close();
    QApplication::processEvents();
    ASSERT_EQ(janela->findChild<frmConfBak*>(), f);
    EXPECT_EQ(caixas, QStringList{"48 " + aviso});

    // The main window's own close stops at the refusing window; the program stays open.
    EXPECT_FALSE(janela->close());
    QApplication::processEvents();
    EXPECT_TRUE(janela->isVisible());
    ASSERT_EQ(janela->findChild<frmConfBak*>(), f);
    EXPECT_EQ(f->txtResponsavel->text(), "Pendente");
    EXPECT_EQ(caixas.size(), 2);
    EXPECT_EQ(janela->FormAtivoWidget(), f);

    // Applied, it closes.
    Clica(f->botAplicar);
    QPointer<frmConfBak> vigia(f);
    Abridores::SubJanela(f)->close();
    ASSERT_TRUE(Ate([&] { return vigia.isNull(); }, 5000));
}

// A document window of the main window: Esc and Ctrl+F4, typed where the keyboard is, close it,
// and keep it open with the closing guard's message while a change is pending.
TEST_P(ConfBak, EscECtrlF4FechamComOGuardaDasAlteracoes) {
    for (const auto& [tecla, modificador] : kTeclasFechamento) {
        SCOPED_TRACE(NomeDaTecla(tecla, modificador));
        frmConfBak* f = Abre();
        ASSERT_NE(f, nullptr);
        Clica(f->chkHabilitado);
        Clica(f->txtResponsavel);
        ASSERT_EQ(QApplication::focusWidget(), f->txtResponsavel);
        Teclas(QApplication::focusWidget(), "Pendente");
        caixas.clear();
        QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
        QApplication::processEvents();
        ASSERT_EQ(janela->findChild<frmConfBak*>(), f);
        EXPECT_EQ(caixas.size(), 1);

        Clica(f->botCancelar);
        ASSERT_TRUE(f->isAncestorOf(QApplication::focusWidget()));
        QPointer<frmConfBak> vigia(f);
        QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
        ASSERT_TRUE(Ate([&] { return vigia.isNull(); }, 5000));
    }
}

TEST_P(ConfBak, AplicarQueFalhaAvisaEMantemAsAlteracoes) {
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    // A job path through a regular file cannot be written, also by root.
    QFile arquivo(casa.Arquivo("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Clica(f->chkHabilitado);
    const QString cfg = casa.Arquivo("arquivo") + "/DADOS.Cfg";
    Digita(f->txtServico, cfg);
    Digita(f->txtResponsavel, "Maria");
    Clica(f->botAplicar);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith("48 ")) << caixas[0].toStdString();
    EXPECT_TRUE(caixas[0].contains(cfg)) << caixas[0].toStdString();
    EXPECT_TRUE(f->botAplicar->Enabled());
    EXPECT_TRUE(f->Alterado());
    EXPECT_FALSE(QFileInfo::exists(casa.Arquivo("VorqaRefresh.at")));
    EXPECT_FALSE(QFileInfo::exists(casa.Arquivo("arquivo/VorqaRefresh.at")));
}

TEST_P(ConfBak, CaixaDeHoraESeuSpinner) {
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    Clica(f->chkHabilitado);
    Pagina(f, 3);
    Clica(f->botInclui);
    EXPECT_EQ(f->Situacao(), frmConfBak::AgendaIncluindo);
    const struct {
        const char* digitado;
        const char* mostrado;
        int spinner;
    } casos[] = {{"07:30", "07:30", 90}, {"930", "23:00", 276}, {"9:5", "09:05", 109}, {"00:00", "00:00", 0}};
    for (const auto& c : casos) {
        Digita(f->txtCp, c.digitado);
        SaiDaHora(f);
        EXPECT_EQ(f->txtCp->text(), c.mostrado) << c.digitado;
        EXPECT_EQ(f->ValorSpinner(), c.spinner) << c.digitado;
    }
    // At 00:00 the spinner stands at the bottom: down does nothing, up gives 00:05.
    Seta(f, false);
    EXPECT_EQ(f->txtCp->text(), "00:00");
    Seta(f, true);
    EXPECT_EQ(f->txtCp->text(), "00:05");
    Digita(f->txtCp, "07:30");
    SaiDaHora(f);
    Seta(f, true);
    EXPECT_EQ(f->txtCp->text(), "07:35");
    Seta(f, false);
    Seta(f, false);
    EXPECT_EQ(f->txtCp->text(), "07:25");
}

TEST_P(ConfBak, ContagensPaginasEEstadosDoCronograma) {
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    Clica(f->chkHabilitado);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(f->tabBackup->tabBar()->isTabEnabled(i)) << i;
    // Counts all 0: no old-file options, no history folder.
    Pagina(f, 1);
    for (QLineEdit* e : f->txtNumBackup)
        if (e->isEnabled()) Digita(e, "0");
    EXPECT_FALSE(f->optArmazena[0]->isEnabled());
    EXPECT_FALSE(f->optArmazena[1]->isEnabled());
    EXPECT_FALSE(f->txtDirHistorico->isEnabled());
    Digita(f->txtNumBackup[0], "3");
    EXPECT_TRUE(f->optArmazena[1]->isEnabled());
    EXPECT_FALSE(f->txtDirHistorico->isEnabled());
    Clica(f->optArmazena[1]);
    EXPECT_TRUE(f->txtDirHistorico->isEnabled());

    // Adding an item: the first three pages cannot be chosen until it is stored or cancelled.
    Pagina(f, 3);
    Clica(f->botInclui);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(f->tabBackup->tabBar()->isTabEnabled(i)) << i;
    EXPECT_FALSE(f->botSalva->Enabled());
    Clica(f->botCancela);
    EXPECT_EQ(f->Situacao(), frmConfBak::AgendaVendo);
    Horario(f, 2, "08:00");
    EXPECT_EQ(f->Situacao(), frmConfBak::AgendaVendo);
    ASSERT_EQ(f->lstHorarios->topLevelItemCount(), 1);
    EXPECT_EQ(f->lstHorarios->topLevelItem(0)->text(0), "Segunda");
    // Changing the selected item's time: state 3, then stored in place.
    Seta(f, true);
    EXPECT_EQ(f->Situacao(), frmConfBak::AgendaAlterando);
    EXPECT_FALSE(f->tabBackup->tabBar()->isTabEnabled(0));
    Clica(f->botSalva);
    EXPECT_EQ(f->lstHorarios->topLevelItem(0)->text(1), "08:05");
    EXPECT_EQ(f->lstHorarios->topLevelItemCount(), 1);
    // Removing asks first.
    resposta = RESPOSTA_SIM;
    Clica(f->botExclui);
    EXPECT_EQ(Pedidos(CarregaResString(10129)).size(), 1);
    EXPECT_EQ(f->lstHorarios->topLevelItemCount(), 0);

    // Clearing "Backup habilitado" leaves "Geral" and the service page.
    Pagina(f, 0);
    Clica(f->chkHabilitado);
    EXPECT_TRUE(f->tabBackup->tabBar()->isTabEnabled(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(f->tabBackup->tabBar()->isTabEnabled(i)) << i;
    EXPECT_TRUE(f->tabBackup->tabBar()->isTabEnabled(4));
}

// With the backup off, a visit to "Avançado" does not lock the user out: a click on "Geral"
// goes back to the page and its box turns the backup on, opening the other pages.
TEST_P(ConfBak, DoAvancadoVoltaAGeralEHabilita) {
    frmConfBak* f = Abre();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->chkHabilitado->isChecked());
    Pagina(f, 4);
    ASSERT_EQ(f->tabBackup->currentIndex(), 4);
    Pagina(f, 0);
    ASSERT_EQ(f->tabBackup->currentIndex(), 0);
    ASSERT_TRUE(f->chkHabilitado->isVisible());
    Clica(f->chkHabilitado);
    EXPECT_TRUE(f->chkHabilitado->isChecked());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(f->tabBackup->tabBar()->isTabEnabled(i)) << i;
    Pagina(f, 1);
    EXPECT_EQ(f->tabBackup->currentIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, ConfBak, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
