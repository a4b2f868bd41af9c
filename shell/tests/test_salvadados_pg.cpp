// The road of one save on a record form, on SQLite and on PostgreSQL, with a second
// workstation in its own process: validation, the record and what it generates in one
// transaction, the concurrency check, lock waits, the vanished-row restart, the key
// counters, cancel, insert and delete.
#include <QPlainTextEdit>
#include <QTest>

#include "ComandosCadastro.h"
#include "GAreaMDI.h"
#include <QMdiSubWindow>

#include "Comandos.h"
#include "SalvamentoTeste.h"
#include "mdiZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Error numbers the save is expected to report: the lock outlasting every wait, the record changed
// since it was loaded, and a duplicate key.
constexpr long kBloqueio = 3218;
constexpr long kAlteradoPorOutro = 3600;
constexpr long kChaveDuplicada = 3022;

using Salva = SalvamentoTeste;

// A viewing form's save never reaches validation. Once a field is emptied, validation fails before
// any transaction starts, coluna is set to the failing column, and one box is raised.
TEST_P(Salva, NadaAconteceQuandoSoSeVeOuAValidacaoFalha) {
    AbreForm();
    SalvaDados(form, coluna);
    EXPECT_EQ(form->chamadas.value(ExValida), 0) << "a viewing form is not saved at all";

    // Emptying column 1 is itself an edit, which moves the form to SitAlterando.
    Digita(1, QString());
    ASSERT_EQ(form->vgSituacao(), SitAlterando);
    SalvaDados(form, coluna);
    EXPECT_EQ(coluna, 2) << "the failing column comes back";
    EXPECT_EQ(form->vgSituacao(), SitAlterando);
    EXPECT_EQ(form->chamadas.value(ExConcorrencia), 0) << "no step of the transaction ran";
    // Zero open transactions: a validation failure leaves none behind.
    EXPECT_EQ(banco->TransactionCount(), 0);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith(QStringLiteral("16 "))) << caixas[0].toStdString();
    EXPECT_EQ(form->Texto(1)->text(), QString()) << "the screen keeps what was typed";
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA");
}

// Each save writes the record and replaces its dependent row in one transaction. The second save's
// dependent row carries the name stored by that save, not the first one.
TEST_P(Salva, EdicaoGravaORegistroEOQueEleGeraNumaTransacao) {
    AbreForm();
    Digita(1, "ANA MARIA");
    SalvaDados(form, coluna);
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA MARIA");
    EXPECT_EQ(Cliente("Tipo de pessoa"), "ANA MARIA") << "code 13 writes the column the form does not show";
    EXPECT_EQ(Dependentes(), QStringList{"CLI00000901:ANA MARIA"});

    Digita(1, "ANA");
    SalvaDados(form, coluna);
    EXPECT_EQ(Dependentes(), QStringList{"CLI00000901:ANA"}) << "code 3 undid the row of the stored version";
    // One undo of the generated rows per save, two saves in all.
    EXPECT_EQ(form->chamadas.value(ExDesfazGerados), 2);
    // Zero open transactions, so both saves committed.
    EXPECT_EQ(banco->TransactionCount(), 0);
}

// Key reservation states: P when a new record takes a key, C once saved, D when cancelling gives
// the key back.
TEST_P(Salva, InclusaoConfirmaAChaveReservadaECancelarADevolve) {
    AbreForm();
    IncluiRegistro(form);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    const QString chave = form->Chave();
    // Situacao takes the key as a number: "00000902".toInt() is 902.
    EXPECT_EQ(cadastro->Situacao(chave.toInt()), "P");
    Digita(1, "CAIO");
    SalvaDados(form, coluna);
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Cliente("Nome do cliente", chave), "CAIO");
    EXPECT_EQ(cadastro->Situacao(chave.toInt()), "C");
    EXPECT_EQ(Dependentes(), QStringList{"CLI" + chave + ":CAIO"});

    // A second insert reserves a different key, while the first one stays confirmed.
    IncluiRegistro(form);
    const QString outra = form->Chave();
    ASSERT_NE(outra, chave);
    Digita(1, "DORA");
    CancelaAlteracoes(form);
    EXPECT_EQ(cadastro->Situacao(outra.toInt()), "D") << "the reserved key is given back";
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(form->Texto(1)->text(), "CAIO") << "the stored record shows again";
    EXPECT_EQ(Cliente("Nome do cliente", outra), QString());

    Digita(1, "CAIO II");
    CancelaAlteracoes(form);
    EXPECT_EQ(form->Texto(1)->text(), "CAIO") << "cancelling an edit shows the stored values";
    // Both cancels call the key-return step, but only the new record's key changes state; the
    // edited record's key stays C.
    EXPECT_EQ(form->chamadas.value(ExDevolveChave), 2);
    EXPECT_EQ(cadastro->Situacao(chave.toInt()), "C") << "code 8 after an edit gives nothing back";
}

// The memo box follows the form's lock at every record shown: keys typed into it while the form
// only shows are lost, those typed into a new record are stored, and it locks again after the
// save (the lock is asked again at every record and changes the box only when it moves).
TEST_P(Salva, MemoTravadoAoVerETravadoDeNovoDepoisDeSalvar) {
    // The form is locked by hand, then AtualizaBotoesForm applies that lock to the memo.
    AbreForm();
    auto* memo = qobject_cast<QPlainTextEdit*>(form->Campo(3)->CtPriWidget());
    ASSERT_NE(memo, nullptr);
    form->SetVgAlterar(kFalso);
    AtualizaBotoesForm(form, SitVendo);
    ASSERT_TRUE(memo->isReadOnly());
    // The locked memo's Base colour, compared later to see the editable colour return and the
    // locked one come back.
    const QPalette::ColorRole fundo = QPalette::Base;
    const QColor travado = memo->palette().color(fundo);
    // The lock is applied again at each reposition; two passes check that repeating it keeps the
    // box read-only.
    for (int vez = 0; vez < 2; ++vez) {
        form->Reposition();
        EXPECT_TRUE(memo->isReadOnly()) << "shown again: " << vez;
    }
    memo->setFocus();
    QTest::keyClicks(memo, "XYZ");
    EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("XYZ"))) << "a locked memo takes no keys";

    // A new record unlocks the memo, so the note typed below is stored with the record's reserved
    // key.
    IncluiRegistro(form);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    ASSERT_FALSE(memo->isReadOnly());
    EXPECT_NE(memo->palette().color(fundo), travado) << "an open memo has its editable colour back";
    const QString chave = form->Chave();
    Digita(1, "CAIO");
    memo->setFocus();
    QTest::keyClicks(memo, "NOTA");
    SalvaDados(form, coluna);
    ASSERT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Cliente("Obs", chave), "NOTA");
    EXPECT_TRUE(memo->isReadOnly()) << "the saved record is shown locked";
    EXPECT_EQ(memo->palette().color(fundo), travado);
}

// The note typed over and over on the same record: each save finds the row by the note it had
// (none, a text, one cleared) and stores the new one.
TEST_P(Salva, NotaReescritaNoMesmoRegistroGravaCadaVez) {
    // Each pass selects the whole note with Ctrl+A and either types over it or deletes it. This is
    // an edit, so the form must be in SitAlterando before saving and in SitVendo after.
    AbreForm();
    auto* memo = qobject_cast<QPlainTextEdit*>(form->Campo(3)->CtPriWidget());
    ASSERT_NE(memo, nullptr);
    // Typed, then as stored: a cleared note is stored as Null.
    const std::pair<const char*, const char*> notas[] = {{"PRIMEIRA", "PRIMEIRA"},
                                                         {"SEGUNDA", "SEGUNDA"},
                                                         {"", "<null>"},
                                                         {"QUARTA", "QUARTA"},
                                                         {"QUINTA", "QUINTA"}};
    for (const auto& [nota, gravada] : notas) {
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        // An empty entry is typed as Delete on the selection, since keyClicks with no text would
        // leave the old note.
        if (*nota)
            QTest::keyClicks(memo, QString::fromUtf8(nota));
        else
            QTest::keyClick(memo, Qt::Key_Delete);
        ASSERT_EQ(form->vgSituacao(), SitAlterando) << nota;
        SalvaDados(form, coluna);
        ASSERT_EQ(form->vgSituacao(), SitVendo) << nota;
        EXPECT_TRUE(erros.isEmpty()) << nota;
        EXPECT_EQ(Cliente("Obs"), QString::fromUtf8(gravada));
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(nota)) << "the form shows what was stored";
    }
    // The name column, never touched, survives all five saves.
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA");
}

// A failure after the record was written (its dependent row, its key) leaves neither.
struct FalhaDepoisDaGravacao {
    const char* nome;
    std::function<void()> prepara;
    long numero;
};

TEST_P(Salva, FalhaNoQueORegistroGeraNaoDeixaNadaGravado) {
    // First case: a receivables row takes the code Ultimo() + 1 padded to eight digits (Ultimo()
    // of 902 gives 00000903), so the generated row collides. Second case: the confirmation of the
    // key is made to fail. Both are reported as a duplicate key.
    const FalhaDepoisDaGravacao casos[] = {
        {"codigo 2",
         [this] {
             Sql("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Cod~lan\") VALUES (?, ?)",
                 {QStringLiteral("%1").arg(cadastro->Ultimo() + 1, 8, 10, QLatin1Char('0')), "OUTRA"});
         },
         kChaveDuplicada},
        {"codigo 25", [this] { cadastro->falhaConfirmacao = true; }, kChaveDuplicada},
    };
    AbreForm();
    for (const FalhaDepoisDaGravacao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        erros.clear();
        // Reset on every pass, so only the case that sets it makes confirmation fail.
        cadastro->falhaConfirmacao = false;
        caso.prepara();
        IncluiRegistro(form);
        const QString chave = form->Chave();
        Digita(1, "EVA");
        SalvaDados(form, coluna);
        EXPECT_EQ(erros, QList<long>{caso.numero});
        EXPECT_EQ(form->vgSituacao(), SitIncluindo) << "the form keeps its state";
        EXPECT_EQ(form->Texto(1)->text(), "EVA") << "and its values";
        EXPECT_EQ(Cliente("Nome do cliente", chave), QString()) << "the record was rolled back";
        EXPECT_FALSE(Dependentes().contains("CLI" + chave + ":EVA"));
        EXPECT_EQ(cadastro->Situacao(chave.toInt()), "P") << "the reservation stays pending";
        EXPECT_EQ(banco->TransactionCount(), 0);
        // Cancelling returns the form to viewing, and the receivables are emptied, so the next
        // case starts from the same stored state.
        CancelaAlteracoes(form);
        Sql("DELETE FROM \"Contas a receber\"");
    }
}

// A trigger that refuses the record's own write (the second step) or the row it generates (the
// third), on a new record and on an edit: nothing of the save is left, not even the first
// step's undoing of the old dependent row, and the form keeps what was typed. With the trigger
// gone the same save goes through.
TEST_P(Salva, GatilhoQueRecusaUmPassoNaoDeixaNadaDoSalvamento) {
    // PostgreSQL triggers call a function, so one refusing function is created once. SQLite needs
    // one trigger per event, each with its own WHEN and RAISE.
    const bool servidor = GetParam() == Motor::PostgreSQL;
    if (servidor)
        Sql("CREATE FUNCTION zorv_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.\"Nome do cliente\" = 'ZECA' THEN RAISE EXCEPTION 'recusado'; END IF; "
            "RETURN NEW; END $$");
    struct Caso {
        const char* nome;
        const char* tabela;
        bool inclui;
    };
    const Caso casos[] = {{"o registro, na edição", "Clientes", false},
                          {"o registro, na inclusão", "Clientes", true},
                          {"o que ele gera, na edição", "Contas a receber", false},
                          {"o que ele gera, na inclusão", "Contas a receber", true}};
    // A first save creates a dependent row, so the edit cases have an old row whose undoing must
    // also be rolled back.
    AbreForm();
    Digita(1, "ANA B");
    SalvaDados(form, coluna);
    ASSERT_EQ(Dependentes(), QStringList{"CLI00000901:ANA B"});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        erros.clear();
        const QString tabela = QString::fromUtf8(caso.tabela);
        if (servidor)
            Sql(QStringLiteral("CREATE TRIGGER zorv_recusa AFTER INSERT OR UPDATE ON \"%1\" FOR EACH ROW "
                               "EXECUTE FUNCTION zorv_recusa()")
                    .arg(tabela));
        else
            for (const char* quando : {"INSERT", "UPDATE"})
                Sql(QStringLiteral("CREATE TRIGGER \"zorv_recusa_%1\" AFTER %1 ON \"%2\" "
                                   "WHEN NEW.\"Nome do cliente\" = 'ZECA' BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                        .arg(QLatin1String(quando), tabela));
        // New-record cases start an insert; the others edit the record already shown.
        if (caso.inclui) IncluiRegistro(form);
        const QString chave = form->Chave();
        Digita(1, "ZECA");
        // Snapshot taken just before the refused save, so the check covers both the undo and the
        // new row.
        const QStringList antes = Dependentes();
        SalvaDados(form, coluna);
        EXPECT_EQ(erros.size(), 1);
        EXPECT_EQ(form->vgSituacao(), caso.inclui ? SitIncluindo : SitAlterando);
        EXPECT_EQ(form->Texto(1)->text(), "ZECA") << "the form keeps what was typed";
        // A refused insert leaves no row for the new key; a refused edit leaves the stored name
        // from the first save.
        EXPECT_EQ(Cliente("Nome do cliente", chave), caso.inclui ? QString() : QStringLiteral("ANA B"));
        EXPECT_EQ(Dependentes(), antes) << "nothing of the save is left";
        EXPECT_EQ(banco->TransactionCount(), 0);

        // With the trigger dropped, the same typed values save unchanged. The name is then put
        // back to ANA B so every case starts from the same record.
        if (servidor)
            Sql(QStringLiteral("DROP TRIGGER zorv_recusa ON \"%1\"").arg(tabela));
        else
            for (const char* quando : {"INSERT", "UPDATE"})
                Sql(QStringLiteral("DROP TRIGGER \"zorv_recusa_%1\"").arg(QLatin1String(quando)));
        SalvaDados(form, coluna);
        EXPECT_EQ(form->vgSituacao(), SitVendo);
        EXPECT_EQ(Cliente("Nome do cliente", chave), "ZECA");
        EXPECT_TRUE(Dependentes().contains("CLI" + chave + ":ZECA"));
        Digita(1, "ANA B");
        SalvaDados(form, coluna);
        ASSERT_EQ(form->vgSituacao(), SitVendo);
    }
}

// What was written after the fields were loaded, by this same connection or by another
// workstation, is seen by the save's check of the record, even in a field the user did not
// touch (the update itself would not notice it); a write to another record is not taken for a
// change of this one.
TEST_P(Salva, EscritaEntreACargaEOSalvamentoEVistaPelaConferencia) {
    // Each pass writes Obs from this connection or from the second workstation, to this record or
    // to another. Only writes to this record must stop the save.
    struct Caso {
        const char* nome;
        bool outraEstacao;
        const char* codigo;
    };
    const Caso casos[] = {{"esta conexão, no registro", false, "00000901"},
                          {"esta conexão, noutro registro", false, "00000902"},
                          {"outra estação, no registro", true, "00000901"},
                          {"outra estação, noutro registro", true, "00000902"}};
    AbreForm();
    auto outra = Estacao();
    int vez = 0;
    QString gravado = QStringLiteral("ANA");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        erros.clear();
        // Reposition reloads the fields, so the write below comes after the load the check
        // compares against.
        form->Reposition();
        // vez makes every pass type a distinct name: MINHA 1, MINHA 2, and so on.
        Digita(1, QStringLiteral("MINHA %1").arg(++vez));
        const QString obs = QStringLiteral("OBS %1").arg(vez);
        if (caso.outraEstacao)
            ASSERT_EQ(outra->Manda({"altera", caso.codigo, "Obs", obs}), "ok");
        else
            Sql("UPDATE \"Clientes\" SET \"Obs\" = ? WHERE \"Código do cliente\" = ?", {obs, caso.codigo});
        SalvaDados(form, coluna);
        // Only the shown record, 00000901, must be refused. A refusal is followed by a cancel, so
        // the next pass starts from viewing.
        if (QLatin1String(caso.codigo) == QLatin1String("00000901")) {
            EXPECT_EQ(erros, QList<long>{kAlteradoPorOutro});
            EXPECT_EQ(form->Campo(3)->Value().toString(), obs) << "the screen shows the stored value";
            EXPECT_EQ(Cliente("Nome do cliente"), gravado) << "nothing was written";
            CancelaAlteracoes(form);
        } else {
            EXPECT_TRUE(erros.isEmpty());
            // The last accepted name, against which later refusals are checked.
            gravado = QStringLiteral("MINHA %1").arg(vez);
            EXPECT_EQ(Cliente("Nome do cliente"), gravado);
        }
        ASSERT_EQ(form->vgSituacao(), SitVendo);
    }
}

// Fields loaded inside a transaction that is then rolled back showed what is no longer
// stored: the save's check reads the record again and says so.
TEST_P(Salva, CargaDentroDeTransacaoDesfeitaEConferidaDeNovo) {
    AbreForm();
    // The Obs written inside this transaction is loaded by Reposition and then rolled back. The
    // screen therefore holds a value that was never stored.
    banco->BeginTrans();
    Sql("UPDATE \"Clientes\" SET \"Obs\" = 'PROVISORIA' WHERE \"Código do cliente\" = '00000901'");
    form->Reposition();
    ASSERT_EQ(form->Campo(3)->Value().toString(), "PROVISORIA");
    banco->RollBackTrans();
    Digita(1, "MINHA");
    SalvaDados(form, coluna);
    EXPECT_EQ(erros, QList<long>{kAlteradoPorOutro});
    EXPECT_EQ(form->Campo(3)->Value().toString(), QString()) << "the screen shows the stored value";
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA");
}

// The other workstation changes the name and a column the form does not show. The save is refused
// and the screen takes the stored name, but the form stays in editing.
TEST_P(Salva, MudancaDaOutraEstacaoDesfazOSalvamentoEMostraOValorGravado) {
    AbreForm();
    auto outra = Estacao();
    Digita(1, "MINHA");
    ASSERT_EQ(outra->Manda({"altera", "00000901", "Nome do cliente", "DELA"}), "ok");
    ASSERT_EQ(outra->Manda({"altera", "00000901", "Cidade", "NATAL"}), "ok");
    SalvaDados(form, coluna);
    EXPECT_EQ(erros, QList<long>{kAlteradoPorOutro});
    EXPECT_EQ(form->vgSituacao(), SitAlterando);
    EXPECT_EQ(form->Texto(1)->text(), "DELA") << "the screen shows the stored value";
    EXPECT_EQ(Dependentes(), QStringList()) << "rolled back";

    // Saved again with no retyping: the check now matches what was stored, so the save goes
    // through.
    SalvaDados(form, coluna);
    EXPECT_EQ(form->vgSituacao(), SitVendo) << "the second save writes knowingly";
    Digita(1, "MINHA");
    SalvaDados(form, coluna);
    EXPECT_EQ(Cliente("Nome do cliente"), "MINHA");
    EXPECT_EQ(Cliente("Cidade"), "NATAL") << "its change to a column the form does not show is kept";
    EXPECT_EQ(erros.size(), 1);
}

// On the first ExAntesUpdate only (vezes is 0 only then), another update changes the row just
// before this save's update. This makes the save restart inside the same transaction.
TEST_P(Salva, LinhaAlteradaSobOUpdateReabreERefazNaMesmaTransacao) {
    AbreForm();
    int vezes = 0;
    form->aoExecutar = [&](int codigo) {
        if (codigo == ExAntesUpdate && vezes++ == 0)
            Sql("UPDATE \"Clientes\" SET \"Tipo de pessoa\" = 'OUTRO' WHERE \"Código do cliente\" = "
                "'00000901'");
    };
    Digita(1, "ANA PAULA");
    SalvaDados(form, coluna);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(form->chamadas.value(ExConcorrencia), 2) << "the restart checks the record again";
    EXPECT_EQ(form->chamadas.value(ExDesfazGerados), 1) << "steps done are not done twice";
    // Both checking and placing the fields run twice, once per attempt, while undoing the
    // generated rows ran once.
    EXPECT_EQ(form->chamadas.value(ExCamposNoRegistro), 2);
    EXPECT_EQ(Cliente("Tipo de pessoa"), "ANA PAULA");
    EXPECT_EQ(Dependentes(), QStringList{"CLI00000901:ANA PAULA"});
}

// relogio.aoEsperar is called at each wait with its count; the other workstation releases its lock
// at the second wait, so the save ends after exactly two.
TEST_P(Salva, BloqueioSoltoDepoisDeDuasEsperasDeixaSalvar) {
    AbreForm();
    auto outra = Estacao();
    ASSERT_EQ(outra->Manda({"trava", "00000901"}), "travado");
    relogio.aoEsperar = [&](int n) {
        if (n == 2) EXPECT_EQ(outra->Manda({"solta"}), "solto");
    };
    Digita(1, "ANA LUCIA");
    SalvaDados(form, coluna);
    EXPECT_EQ(relogio.esperas, 2);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA LUCIA");
}

// Never released: after ten waits the save gives up with kBloqueio, keeping the form in editing
// and the typed text.
TEST_P(Salva, BloqueioQueDuraDezEsperasDesfazEMantemOForm) {
    AbreForm();
    auto outra = Estacao();
    ASSERT_EQ(outra->Manda({"trava", "00000901"}), "travado");
    Digita(1, "ANA LUCIA");
    SalvaDados(form, coluna);
    EXPECT_EQ(relogio.esperas, 10);
    EXPECT_EQ(erros, QList<long>{kBloqueio});
    EXPECT_EQ(form->vgSituacao(), SitAlterando);
    EXPECT_EQ(form->Texto(1)->text(), "ANA LUCIA");
    EXPECT_EQ(banco->TransactionCount(), 0);
    // The lock is released before the stored name is read.
    EXPECT_EQ(outra->Manda({"solta"}), "solto");
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA");
}

// Deletion asks first. A No keeps the record, while a Yes removes it with its dependent row and
// moves the form to another record.
TEST_P(Salva, ExcluiORegistroEOQueEleGerou) {
    AbreForm();
    Digita(1, "ANA");
    SalvaDados(form, coluna);
    ASSERT_EQ(Dependentes().size(), 1);
    resposta = RESPOSTA_NAO;
    EXPECT_FALSE(ExcluiRegistro(form));
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA");
    resposta = RESPOSTA_SIM;
    EXPECT_TRUE(ExcluiRegistro(form));
    EXPECT_EQ(Cliente("Nome do cliente"), QString());
    EXPECT_EQ(Dependentes(), QStringList());
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(form->Texto(1)->text(), "BETO") << "the form moved to a remaining record";
}

// Counts the paint events a widget receives.
class ContaPinturas : public QObject {
public:
    // Counts Paint events only; returning false lets every event, paints included, still reach the
    // widget.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++pinturas;
        return false;
    }
    int pinturas = 0;
};

// The save is started as a main-window command while another workstation holds the record. During
// the first wait, the insert, cancel and delete commands are sent and must change nothing, yet the
// form must still repaint.
TEST_P(Salva, DuranteUmaEsperaOsComandosNaoFazemNadaEAJanelaPinta) {
    auto janela = std::make_unique<mdiZORV>();
    janela->resize(1000, 700);
    janela->show();
    form = new FormCadastroTeste(*banco);
    // The sub-window is added to the MDI area, so the form belongs to the main window from here
    // on.
    QMdiSubWindow* sub = janela->AreaMDI()->addSubWindow(form);
    form->Carrega();
    sub->show();
    janela->AreaMDI()->setActiveSubWindow(sub);
    QApplication::processEvents();
    ContaPinturas contador;
    form->installEventFilter(&contador);
    auto outra = Estacao();
    ASSERT_EQ(outra->Manda({"trava", "00000901"}), "travado");
    sessao().g_inicia_alteracao = true;
    Digita(1, "ANA LUCIA");
    ASSERT_EQ(form->vgSituacao(), SitAlterando);
    relogio.aoEsperar = [&](int n) {
        if (n == 1) {
            janela->ExecutaComando(CmdInclui);
            janela->ExecutaComando(CmdCancela);
            janela->ExecutaComando(CmdExclui);
            EXPECT_EQ(form->vgSituacao(), SitAlterando) << "no command ran during the wait";
            EXPECT_EQ(form->chamadas.value(ExNovoRegistro), 0);
            EXPECT_EQ(form->chamadas.value(ExDevolveChave), 0);
            const int antes = contador.pinturas;
            form->update();
            QApplication::processEvents();
            EXPECT_GT(contador.pinturas, antes) << "the window still paints";
        }
        // Released at the second wait, so the save finishes after two.
        if (n == 2) EXPECT_EQ(outra->Manda({"solta"}), "solto");
    };
    janela->ExecutaComando(CmdSalva);
    EXPECT_EQ(relogio.esperas, 2);
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA LUCIA");
    // Ocupado is expected false once the save command has returned.
    EXPECT_FALSE(janela->Ocupado());
    // The filter comes off before the local counter goes out of scope. form is nulled because
    // resetting the main window deletes its sub-windows and the form with them.
    form->removeEventFilter(&contador);
    form = nullptr;
    janela.reset();
}

INSTANTIATE_TEST_SUITE_P(Motores, Salva, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);

} // namespace
