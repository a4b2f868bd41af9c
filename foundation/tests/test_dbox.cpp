#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "DBox.h"
#include "EnvioEmail.h"
#include "GErro.h"
#include "Ini.h"
#include "Numeros.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "Twips.h"
#include "cCommonDialog.h"
#include "frmMsgErros.h"

using namespace zorv;

namespace {

// Expected texts are read from the same resource file the code uses, so the tests don't hard-code
// any wording.
QString R(int id) {
    return CarregaResString(id);
}

// What the error window showed before its OK button was pressed.
struct Vista {
    QString titulo, mensagem, detalhes, botaoDetalhes, dicaNotificar;
    int alturaTwips = 0;
    QSize tamanho;
    bool detalhesVisiveis = false;
    bool notificar = false;
    QImage icone;
    // True when the window was hidden after the OK click, that is, OK closed it.
    bool fechouNoOk = false;
};

// Answers each dialog that opens over the error window (the review and the message boxes),
// from inside its own event loop.
class Respondedor : public QObject {
public:
    std::function<void(QDialog*)> responde;
    // Installed on qApp so it sees Show events for every object, including dialogs created deep
    // inside DBox::Show.
    Respondedor() { qApp->installEventFilter(this); }
    ~Respondedor() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dlg = qobject_cast<QDialog*>(o);
        // The error window itself is skipped by object name; Mostra's hook handles it, and only
        // dialogs opened over it are answered here.
        if (e->type() == QEvent::Show && dlg && dlg->objectName() != QLatin1String("frmMsgErros") &&
            responde) {
            QPointer<QDialog> alvo(dlg);
            // The answer is deferred with a zero timer so it runs inside the dialog's own event
            // loop once the dialog is up; the QPointer covers the dialog being gone by then.
            QTimer::singleShot(0, dlg, [this, alvo] {
                if (alvo) responde(alvo);
            });
        }
        // Returning false lets the Show event still reach the dialog.
        return false;
    }
};

// A shell stub that reports an active form, so the details can include the form line.
class ShellTeste : public ServicosShell {
public:
    QString NomeFormAtivo() const override { return QStringLiteral("frmClientes"); }
    QString TituloFormAtivo() const override { return QStringLiteral("Clientes"); }
};

class DBoxTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreArquivoRecursos());
        // At 15 twips per pixel, twip heights convert to pixels by dividing by 15; TearDown sets
        // it back to 0.
        FixaTwipsPorPixel(15);
        // Show puts this program title back into Titulo after each report (see BotoesEFechamento),
        // so it is set up here.
        ctx().g_titulo = R(1040);
        // The singleton keeps whatever the previous test left in it, so every field the tests read
        // is reset.
        DBox& c = caixa();
        c.Titulo = ctx().g_titulo;
        c.NumErro(0);
        c.FunctionName(QString());
        c.Description.clear();
        c.Mensagem.clear();
        c.Origem.clear();
        c.Fatal = false;
    }
    void TearDown() override {
        // The hook captures a finished Mostra's locals by reference, so it must not outlive that
        // call.
        caixa().ExibeJanela = nullptr;
        FixaTwipsPorPixel(0);
        FechaArquivoRecursos();
    }
    static DBox& caixa() { return DBox::Instancia(); }

    // Reports the error and presses OK, as the user would.
    Vista Mostra(long icone = 0, std::function<void(frmMsgErros&)> antesDoOk = {}) {
        Vista v;
        // The hook captures v and antesDoOk by reference and runs during Show, so v is filled once
        // Show returns.
        caixa().ExibeJanela = [&](frmMsgErros& f) {
            v.titulo = f.windowTitle();
            v.mensagem = f.labMsg->text();
            v.detalhes = f.txtDetalhes->toPlainText();
            v.botaoDetalhes = f.botDetalhes->text();
            v.alturaTwips = f.AlturaTwips();
            v.tamanho = f.size();
            v.detalhesVisiveis = f.txtDetalhes->isVisible();
            v.notificar = f.botNotificacao->isEnabled();
            v.dicaNotificar = f.botNotificacao->toolTip();
            v.icone = f.picIcon->pixmap().toImage();
            if (antesDoOk) antesDoOk(f);
            // The OK click closes the window; fechouNoOk then checks that it really hid.
            QTest::mouseClick(f.botOk, Qt::LeftButton);
            v.fechouNoOk = !f.isVisible();
        };
        caixa().Show(icone);
        return v;
    }

    teste::CasaTemporaria casa;
};

} // namespace

TEST_F(DBoxTeste, MensagensTamanhoEFatalPorNumero) {
    // Columns: error number, description and message given to the box, expected message, whether
    // the details open, and the expected Fatal and Bloqueado values.
    const struct {
        long numero;
        QString descricao;
        QString mensagem;
        QString esperada;
        bool aberta;
        bool fatal;
        bool bloqueado;
    } casos[] = {
        {3218, "Tabela bloqueada", "", R(27000), false, false, true},
        {3022, "Valor duplicado no índice", "", R(65), false, false, false},
        {3201, "", "", R(65), false, false, false},
        {3601, "Alterado por outra estação", "", R(121), true, true, false},
        {-2147217885, "", "", R(57), true, true, false},
        {-2147217864, "", "", R(58) + "\r\n" + R(59), true, true, false},
        {3800, "Falta o código da peça", "Falta o código da peça", "Falta o código da peça", false, false,
         false},
        {3800, "", "", R(124), false, false, false},
        {70000, "Falha ao gravar no disco", "", "Falha ao gravar no disco", false, false, false},
        {70000, "", "", R(120), false, false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        // NumErro comes first because it can replace Description from the error being handled; the
        // case then sets its own texts.
        caixa().NumErro(caso.numero);
        caixa().Description = caso.descricao;
        caixa().Mensagem = caso.mensagem;
        // NumErro alone decides Bloqueado, before the window is shown.
        EXPECT_EQ(caixa().Bloqueado, caso.bloqueado);
        const Vista v = Mostra();
        EXPECT_EQ(v.mensagem, caso.esperada);
        EXPECT_EQ(caixa().Fatal, caso.fatal);
        EXPECT_EQ(caixa().OcultarDetalhe(), !caso.fatal);
        // Fatal errors open with the details at 6240 twips; others open closed at 2000.
        EXPECT_EQ(v.alturaTwips, caso.aberta ? 6240 : 2000);
        // With a width of 4365 twips, 4365/15 is 291 pixels; 6240/15 is 416, and 2000/15 is
        // 133.33, which rounds to 133.
        EXPECT_EQ(v.tamanho, QSize(qRound(4365 / 15.0), qRound((caso.aberta ? 6240 : 2000) / 15.0)));
        EXPECT_EQ(v.detalhesVisiveis, caso.aberta);
        EXPECT_EQ(v.botaoDetalhes, R(caso.aberta ? 11301 : 11300));
        EXPECT_TRUE(v.fechouNoOk);
    }
}

TEST_F(DBoxTeste, BloqueioEErroEmTratamento) {
    // Numbers the box treats as blocked, then neighbours and 0 that it does not.
    for (long n : {3046, 3158, 3186, 3187, 3188, 3189, 3218, 3260}) {
        caixa().NumErro(n);
        EXPECT_TRUE(caixa().Bloqueado) << n;
    }
    for (long n : {3022, 0, 3219}) {
        caixa().NumErro(n);
        EXPECT_FALSE(caixa().Bloqueado) << n;
    }

    try {
        throw GErro(3022, QStringLiteral("Clientes"), QStringLiteral("Chave duplicada"));
    } catch (const GErro&) {
        caixa().NumErro(3218);
        EXPECT_EQ(caixa().Description, QString());
        EXPECT_EQ(caixa().Origem, QString());
        caixa().NumErro(3022);
        EXPECT_EQ(caixa().Description, QStringLiteral("Chave duplicada"));
        EXPECT_EQ(caixa().Origem, QStringLiteral("Clientes"));
    }

    // Without a number, the window shows the error being handled.
    caixa().NumErro(0);
    caixa().Description.clear();
    caixa().Origem.clear();
    try {
        throw GErro(75, QStringLiteral("Exportação"), QStringLiteral("Disco cheio"));
    } catch (const GErro&) {
        const Vista v = Mostra();
        EXPECT_EQ(v.mensagem, QStringLiteral("Disco cheio"));
        // The details show the number after label R(99) and the source in upper case after R(96).
        EXPECT_TRUE(v.detalhes.contains(R(99) + "75"));
        EXPECT_TRUE(v.detalhes.contains(R(96) + QStringLiteral("EXPORTAÇÃO")));
    }
}

// The numbers the database engines' failures arrive under show the program's message; the
// engine's own words (English, naming the program's tables and columns) are in the details,
// which the user opens with the details button.
TEST_F(DBoxTeste, FalhasDoBancoEmPortuguesComAsPalavrasDoBancoNosDetalhes) {
    // Each case pairs an engine's own failure text with the resource message the user must see
    // instead.
    const struct {
        long numero;
        const char* palavras;
        int texto;
    } casos[] = {
        {3218, "QSQLITE: database is locked [5]", 27000},
        {3218, "ERROR:  canceling statement due to lock timeout [55P03]", 27000},
        {3163, "CHECK constraint failed: Clientes [275]", 27001},
        {3314, "NOT NULL constraint failed: Contas a receber.Cod~lan [1299]", 27002},
        {3043, "QSQLITE: database or disk is full [13]", 27003},
        {3122, "column \"Contas a receber.Valor\" must appear in the GROUP BY clause [42803]", 27004},
        {-2147467259,
         "QPSQL: Unable to connect: connection to server at \"localhost\" (127.0.0.1), port 5432 failed: "
         "Connection refused",
         27005},
        {-2147467259, "QSQLITE: near \"FROM\": syntax error [1]", 27005},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.palavras);
        const QString palavras = QString::fromUtf8(caso.palavras);
        try {
            throw GErro(caso.numero, QStringLiteral("GDataBase.OpenRecordSet"), palavras);
        } catch (const GErro& e) {
            caixa().FunctionName(QStringLiteral("ProssegueExecucao"));
            caixa().NumErro(e.Numero());
            QString detalhes;
            const Vista v = Mostra(0, [&](frmMsgErros& f) {
                // The details are opened first, so the test can check that they become visible and
                // read their text.
                QTest::mouseClick(f.botDetalhes, Qt::LeftButton);
                EXPECT_TRUE(f.txtDetalhes->isVisible());
                detalhes = f.txtDetalhes->toPlainText();
            });
            EXPECT_EQ(v.mensagem, R(caso.texto));
            EXPECT_FALSE(R(caso.texto).isEmpty());
            // The engine's English text must not leak into the main message.
            EXPECT_FALSE(v.mensagem.contains(palavras));
            EXPECT_TRUE(detalhes.contains(palavras));
            EXPECT_TRUE(detalhes.contains(R(99) + QString::number(caso.numero)));
            EXPECT_FALSE(caixa().Fatal);
        }
    }
}

// The runtime's numbers the program raises itself show the program's message, the runtime's words
// and the routine's in the details: given to the box, or met in its catch block with no number.
TEST_F(DBoxTeste, ErrosDeExecucaoEmPortuguesComAsPalavrasNosDetalhes) {
    // Each case has a lambda that makes program code raise the error, instead of throwing it by
    // hand where it can.
    const struct {
        long numero;
        int texto;
        const char* palavras;
        std::function<void()> falha;
    } casos[] = {
        {5, 27050, "Invalid procedure call or argument", [] { GHexParaInteiro(QString()); }},
        {6, 27051, "Overflow", [] { GHex(-1, 2); }},
        {13, 27052, "Type mismatch",
         [] { throw GErro(13, QStringLiteral("FormataCampos.Value"), QStringLiteral("Type mismatch")); }},
        {91, 27053, "Object variable not set",
         [] {
             throw GErro(91, QStringLiteral("FonteListaBanco"), QStringLiteral("Object variable not set"));
         }},
        {94, 27054, "Invalid use of Null", [] { CStr(QVariant::fromValue(nullptr)); }},
        {13705, 27055, "Invalid WinHelp Command",
         [] {
             cCommonDialog ajuda;
             ajuda.HelpCommand(513);
             ajuda.ShowHelp();
         }},
    };
    for (const auto& caso : casos) {
        // Each error is checked twice: with its number given to NumErro, and with 0 so the box
        // reads the error in flight.
        for (const bool comNumero : {true, false}) {
            SCOPED_TRACE(std::to_string(caso.numero) + (comNumero ? " given" : " handled"));
            try {
                caso.falha();
                // Only GErro is caught, so a call that returns normally is recorded here, and any
                // other exception fails the test.
                ADD_FAILURE() << "nothing raised";
            } catch (const GErro& e) {
                // A wrong number stops the whole test, since every later check would compare the
                // wrong texts.
                ASSERT_EQ(e.Numero(), caso.numero);
                caixa().FunctionName(QStringLiteral("ProssegueExecucao"));
                caixa().NumErro(comNumero ? e.Numero() : 0);
                const Vista v = Mostra();
                EXPECT_EQ(v.mensagem, R(caso.texto));
                EXPECT_FALSE(R(caso.texto).isEmpty());
                EXPECT_TRUE(v.detalhes.contains(QString::fromLatin1(caso.palavras)))
                    << v.detalhes.toStdString();
                EXPECT_TRUE(v.detalhes.contains(R(99) + QString::number(caso.numero)));
            }
        }
    }
}

TEST_F(DBoxTeste, IconeDoSistema) {
    const QImage pare = IconeSistema(32513).pixmap(32, 32).toImage();
    const QImage info = IconeSistema(32516).pixmap(32, 32).toImage();
    // The two icons must differ, or the icon comparisons below would prove nothing.
    ASSERT_NE(pare, info);
    caixa().NumErro(3022);
    // Show(0) uses the pare icon and records 32513 in Tipo; an explicit icon is used as given.
    EXPECT_EQ(Mostra(0).icone, pare);
    EXPECT_EQ(caixa().Tipo, 32513);
    caixa().NumErro(3022);
    EXPECT_EQ(Mostra(32516).icone, info);
    EXPECT_EQ(caixa().Tipo, 32516);
}

TEST_F(DBoxTeste, DetalhesComESemFormAtivo) {
    // A fixed version and user make the last details lines predictable; the version is cleared
    // again at the end.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
    ctx().UsuarioLogado = QStringLiteral("MARIA");
    ShellTeste shell;
    for (ServicosShell* s : {static_cast<ServicosShell*>(nullptr), static_cast<ServicosShell*>(&shell)}) {
        ctx().shell = s;
        caixa().FunctionName(QStringLiteral("SalvaDados"));
        caixa().NumErro(3022);
        caixa().Description = QStringLiteral("Chave duplicada");
        caixa().Origem = QStringLiteral("clientes");
        // Expected details, joined with '\n': header, description, a blank line, the source in
        // upper case, the function, a blank line, then the number, user and version.
        QStringList linhas{R(64), "Chave duplicada", "", R(96) + "CLIENTES", R(97) + "SalvaDados", ""};
        // The form line, as title(name), appears only when a shell is set.
        if (s) linhas << R(98) + "Clientes(frmClientes)";
        linhas << R(99) + "3022" << R(101) + "MARIA" << R(102) + "3.1.4";
        EXPECT_EQ(Mostra().detalhes, linhas.join('\n'));
    }
    // Global state is put back so later tests see no shell.
    ctx().shell = nullptr;
    QCoreApplication::setApplicationVersion(QString());
}

TEST_F(DBoxTeste, BotoesEFechamento) {
    // The clipboard is seeded first, so the copy check proves something was copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    caixa().Titulo = QStringLiteral("Clientes - gravação");
    caixa().FunctionName(QStringLiteral("SalvaDados"));
    caixa().NumErro(3022);
    caixa().Description = QStringLiteral("Chave duplicada");
    caixa().Mensagem = QStringLiteral("minha");
    caixa().Origem = QStringLiteral("Clientes");
    const Vista v = Mostra(0, [](frmMsgErros& f) {
        QTest::mouseClick(f.botDetalhes, Qt::LeftButton);
        EXPECT_EQ(f.AlturaTwips(), 6240);
        // 6240 twips at 15 per pixel gives 416 pixels.
        EXPECT_EQ(f.height(), 416);
        EXPECT_TRUE(f.txtDetalhes->isVisible());
        EXPECT_EQ(f.botDetalhes->text(), R(11301));
        QTest::mouseClick(f.botCopiar, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), f.txtDetalhes->toPlainText());
        QTest::mouseClick(f.botDetalhes, Qt::LeftButton);
        EXPECT_EQ(f.AlturaTwips(), 2000);
        EXPECT_EQ(f.botDetalhes->text(), R(11300));
    });
    // After Show, the box clears its texts and restores the program title; only the number stays.
    EXPECT_EQ(v.titulo, QStringLiteral("Clientes - gravação"));
    EXPECT_EQ(caixa().FunctionName(), QString());
    EXPECT_EQ(caixa().Description, QString());
    EXPECT_EQ(caixa().Mensagem, QString());
    EXPECT_EQ(caixa().Origem, QString());
    EXPECT_EQ(caixa().Titulo, R(1040));
    EXPECT_EQ(caixa().NumErro(), 3022);

    // The next report has the program title again.
    caixa().NumErro(3024);
    const Vista segunda = Mostra();
    EXPECT_EQ(segunda.titulo, R(1040));
    // 3024 with no texts given shows resource 72.
    EXPECT_EQ(segunda.mensagem, R(72));
}

TEST_F(DBoxTeste, NotificarPedeDestinatario) {
    caixa().NumErro(3601);
    Vista v = Mostra();
    // With no recipient configured, notify is disabled and its tooltip explains why.
    EXPECT_FALSE(v.notificar);
    EXPECT_EQ(v.dicaNotificar, R(11303));

    // Once a recipient is in the ini file, notify is enabled and the tooltip is cleared.
    ASSERT_TRUE(GravaIni(QStringLiteral("Geral"), QStringLiteral("Notificar erros para"),
                         QStringLiteral("suporte@oficina.com.br"), ctx().g_ini));
    caixa().NumErro(3601);
    v = Mostra();
    EXPECT_TRUE(v.notificar);
    EXPECT_EQ(v.dicaNotificar, QString());
}

namespace {

// The program's own SMTP client, as later libraries provide it: here it only looks at what
// it was given and says it went out.
class EnvioProprio : public EnvioEmail {
public:
    // Static, so the test can read what was sent after the box has destroyed the instance the
    // factory made.
    static inline QStringList anexos, destinatarios;
    static inline QString assunto;
    static inline bool anexoExistia = false;
    void IncluiAttach(const QString& c) override { anexos << c; }
    void IncluiDestinatario(const QString& e, const QString&, int t) override {
        destinatarios << e + "/" + QString::number(t);
    }
    void LimpaDestinatarios() override {}
    void LimpaAttachs() override {}
    void Assunto(const QString& t) override { assunto = t; }
    void Mensagem(const QString&) override {}
    Resultado EnviaEMail() override {
        // Records whether the attached file still existed at the moment of sending.
        anexoExistia = QFile::exists(anexos.value(0));
        return Resultado::Enviado;
    }
    QString Erro() const override { return {}; }
};

class NotificacaoTeste : public DBoxTeste {
protected:
    void SetUp() override {
        DBoxTeste::SetUp();
        // The old PATH and TMPDIR are saved so TearDown can restore them.
        pathAntigo_ = qgetenv("PATH");
        tmpAntigo_ = qgetenv("TMPDIR");
        QFile script(bin_.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its arguments, NUL-separated, to the file named in ZORV_TESTE_EMAIL,
        // copies the file after --attach to that name plus .jpg, echoes ZORV_TESTE_EMAIL_ERRO to
        // stderr if set, and exits with ZORV_TESTE_EMAIL_SAIDA (0 by default).
        script.write(
            "#!/bin/sh\n"
            "printf '%s\\0' \"$@\" > \"$ZORV_TESTE_EMAIL\"\n"
            "anterior=\n"
            "for a in \"$@\"; do [ \"$anterior\" = --attach ] && cp \"$a\" \"$ZORV_TESTE_EMAIL.jpg\"; "
            "anterior=$a; done\n"
            "[ -n \"$ZORV_TESTE_EMAIL_ERRO\" ] && echo \"$ZORV_TESTE_EMAIL_ERRO\" >&2\n"
            "exit ${ZORV_TESTE_EMAIL_SAIDA:-0}\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script's folder goes first on PATH so it shadows any real xdg-email.
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + pathAntigo_);
        // Redirecting TMPDIR moves Qt's temp path into tmp_, so Temporarios can see every capture
        // the box writes.
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        qputenv("ZORV_TESTE_EMAIL", QFile::encodeName(casa.Arquivo(QStringLiteral("argumentos"))));
        GravaIni(QStringLiteral("Geral"), QStringLiteral("Notificar erros para"),
                 QStringLiteral("suporte@oficina.com.br"), ctx().g_ini);
    }
    void TearDown() override {
        // The factory is cleared so later tests use the xdg-email path again.
        FabricaEnvioEmailAtual() = nullptr;
        frmMsgErros::DescartaCapturasEntregues();
        // Captures kept for the mail program are released first; after that, no temporary file may
        // be left behind.
        EXPECT_TRUE(Temporarios().isEmpty());
        qputenv("PATH", pathAntigo_);
        // If TMPDIR was unset before, it is unset again rather than set to an empty value.
        if (tmpAntigo_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAntigo_);
        qunsetenv("ZORV_TESTE_EMAIL_SAIDA");
        qunsetenv("ZORV_TESTE_EMAIL_ERRO");
        DBoxTeste::TearDown();
    }
    QStringList Temporarios() const {
        QStringList r;
        QDirIterator it(tmp_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }
    QStringList Argumentos() const {
        QFile f(casa.Arquivo(QStringLiteral("argumentos")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        // The script ends every argument with a NUL, so the split leaves a trailing empty entry,
        // which is removed.
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }

    QTemporaryDir bin_;
    // Created under the real temp path when the fixture is built, before SetUp changes TMPDIR.
    QTemporaryDir tmp_{QDir::tempPath() + QStringLiteral("/zorv-tmp-XXXXXX")};
    QByteArray pathAntigo_;
    QByteArray tmpAntigo_;
};

} // namespace

TEST_F(NotificacaoTeste, MostraAntesEDizOQueAconteceu) {
    // Entrega: the mail program succeeds. Falha: it exits with 4. Cancela: the user cancels the
    // review. Proprio: the program's own mail client sends.
    enum Caminho { Entrega, Falha, Cancela, Proprio };
    const struct {
        Caminho caminho;
        QByteArray saida;
        QString aviso;
    } casos[] = {
        {Entrega, "0", R(11304)},
        {Falha, "4",
         "Atenção! Ocorreu erro durante esse processo!\r\n\r\n" + R(9200) + "4\r\n" + R(9202) + R(9206) +
             " (sem cliente)"},
        {Cancela, "0", QString()},
        {Proprio, "0", QStringLiteral("A tela foi capturada e enviada com sucesso!")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(int(caso.caminho));
        // The argument file is removed so an empty result shows the script did not run this time.
        QFile::remove(casa.Arquivo(QStringLiteral("argumentos")));
        qputenv("ZORV_TESTE_EMAIL_SAIDA", caso.saida);
        qputenv("ZORV_TESTE_EMAIL_ERRO", caso.caminho == Falha ? "sem cliente" : "");
        if (caso.caminho == Proprio)
            FabricaEnvioEmailAtual() = [] { return std::make_unique<EnvioProprio>(); };
        // Checked at the end to show that notifying does not use the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("intacto"));

        QImage revisada;
        QString detalhesRevisados, aviso, detalhes;
        QStringList capturasNaRevisao;
        QSize janela;
        // A fresh filter for each case; its destructor removes it from the application.
        Respondedor respondedor;
        respondedor.responde = [&](QDialog* d) {
            // The review dialog: records its picture, its details and the temp files present at
            // that moment, then clicks send or cancel as the case needs.
            if (d->objectName() == QLatin1String("frmConfirmaNotificacao")) {
                revisada = d->findChild<QLabel*>(QStringLiteral("picFigura"))->pixmap().toImage();
                detalhesRevisados =
                    d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetalhes"))->toPlainText();
                capturasNaRevisao = Temporarios();
                auto* botao =
                    d->findChild<QPushButton*>(caso.caminho == Cancela ? "botCancelar" : "botEnviar");
                QTest::mouseClick(botao, Qt::LeftButton);
            } else if (auto* mb = qobject_cast<QMessageBox*>(d)) {
                aviso = mb->text();
                mb->accept();
            }
        };
        caixa().NumErro(3601);
        caixa().Description = QStringLiteral("Alterado por outra estação");
        Mostra(0, [&](frmMsgErros& f) {
            janela = f.size();
            detalhes = f.txtDetalhes->toPlainText();
            // Notify is clicked inside the hook, so the review and the message boxes open while
            // the error window is still up.
            QTest::mouseClick(f.botNotificacao, Qt::LeftButton);
        });

        EXPECT_EQ(aviso, caso.aviso);
        EXPECT_FALSE(revisada.isNull());
        EXPECT_EQ(detalhesRevisados, detalhes);
        // Exactly one capture, named FigErro.JPG, exists while the user reviews.
        ASSERT_EQ(capturasNaRevisao.size(), 1);
        EXPECT_TRUE(capturasNaRevisao[0].endsWith(QStringLiteral("/FigErro.JPG")));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("intacto"));
        const QStringList args = Argumentos();
        // Only Entrega and Falha run the script; cancelling and the own client leave no argument
        // file.
        EXPECT_EQ(!args.isEmpty(), caso.caminho == Entrega || caso.caminho == Falha);
        if (caso.caminho == Entrega) {
            EXPECT_EQ(args,
                      QStringList({"--utf8", "--subject", "Erro no sistema: " + R(121), "--body", detalhes,
                                   "--attach", capturasNaRevisao[0], "suporte@oficina.com.br"}));
            QImageReader jpeg(casa.Arquivo(QStringLiteral("argumentos.jpg")));
            EXPECT_EQ(jpeg.format(), QByteArray("jpeg"));
            const QSize tamanho = jpeg.size();
            // The capture must be at least as large as the error window.
            EXPECT_GE(tamanho.width(), janela.width());
            EXPECT_GE(tamanho.height(), janela.height());
            // The mail program reads the picture when the user sends: it stays until the end.
            EXPECT_EQ(Temporarios(), capturasNaRevisao);
            // Released here so the final check can expect an empty folder.
            frmMsgErros::DescartaCapturasEntregues();
        }
        if (caso.caminho == Proprio) {
            EXPECT_TRUE(EnvioProprio::anexoExistia);
            EXPECT_EQ(EnvioProprio::destinatarios, QStringList({"suporte@oficina.com.br/1"}));
            EXPECT_EQ(EnvioProprio::assunto, "Erro no sistema: " + R(121));
            // Cleared so the next case goes through the script again.
            FabricaEnvioEmailAtual() = nullptr;
        }
        EXPECT_EQ(Temporarios(), QStringList());
    }
}
