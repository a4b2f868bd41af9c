// The record-form skeleton on a quotation form with its items grid, in the real main window,
// on SQLite and PostgreSQL, with the program's own key counters and a second workstation:
// insert, cancel, the concurrency refusal, a record deleted elsewhere, Esc, the close
// question, the child grid's protocol and the header's delete through the items' callbacks.
#include <QMdiSubWindow>

#include "Abridores.h"
#include "FormOrcamentoTeste.h"
#include "GAreaMDI.h"
#include "GListVLista.h"
#include "JanelaCadastroTeste.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The error number the form must report when another connection has changed the row being saved.
constexpr long kAlteradoPorOutro = 3600;

// The program's own key counters in SYS~Sequencial, with every right.
class ContadoresDoPrograma : public ServicosCadastro {
public:
    // The constructor installs this object through DefineCadastro and keeps the services it
    // replaced; the destructor puts them back. It must not outlive banco_.
    explicit ContadoresDoPrograma(GDataBase& banco) : banco_(banco), anterior_(DefineCadastro(this)) {}
    ~ContadoresDoPrograma() override { DefineCadastro(anterior_); }
    // Each counter override forwards to the zorv free function of the same name, which works on
    // banco_.
    QVariant ProximoSequencial(const QString& t, const QString& c, const QVariant& i, int n,
                               const QVariantList& k) override {
        return zorv::ProximoSequencial(banco_, t, c, i, n, k);
    }
    void ConfirmaSequencial(const QString& t, const QString& c, const QVariantList& k) override {
        zorv::ConfirmaSequencial(banco_, t, c, k);
    }
    void DevolveSequencial(const QString& t, const QString& c, const QVariantList& k) override {
        zorv::DevolveSequencial(banco_, t, c, k);
    }
    // Every permission check returns flags 4, 8 and 16, whatever the table.
    int Permissao(const QString&, int) override { return 4 | 8 | 16; }

private:
    GDataBase& banco_;
    ServicosCadastro* anterior_;
};

class ModeloCadastroTeste : public JanelaCadastroTeste {
protected:
    // The base setup runs first. If it skipped the test, nothing else runs; otherwise the counters
    // are installed before the window opens. Two quotations are added, and 00000902 gets items 101
    // and 102.
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        contadores = std::make_unique<ContadoresDoPrograma>(*banco);
        JanelaCadastroTeste::AbreJanela();
        for (const auto& [codigo, nome] : {std::pair{"00000901", "ANA"}, std::pair{"00000902", "BETO"}})
            Sql("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Nome do cliente\") VALUES (?, ?)", {codigo, nome});
        // Items numbered above what the counters give, so a reserved "Seq" is new.
        for (int seq : {101, 102})
            Sql("INSERT INTO \"Itens do orçamento\" (\"Código do orçamento\", \"Seq\", \"Descrição\") VALUES (?, ?, ?)",
                {"00000902", seq, QStringLiteral("ITEM %1").arg(seq)});
    }
    // Each call makes a new form in the MDI area; WA_DeleteOnClose frees it when its frame closes.
    // processEvents lets the show and the activation take effect before g_inicia_alteracao is set.
    FormOrcamentoTeste* AbreForm(const QString& colunaExtra = {}) {
        form = new FormOrcamentoTeste(nullptr, colunaExtra);
        QMdiSubWindow* sub = janela->AreaMDI()->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        janela->AreaMDI()->setActiveSubWindow(sub);
        QApplication::processEvents();
        sessao().g_inicia_alteracao = true;
        return form;
    }
    // True while any subwindow remains in the MDI area.
    bool Aberto() const { return !janela->AreaMDI()->subWindowList().isEmpty(); }
    // A counter's value and pending count in SYS~Sequencial ("" when it has no row).
    QString Contador(const char* tabela, const QString& chave = QStringLiteral(" ")) {
        // The key defaults to a single space; a reserved, unconfirmed value reads like
        // "00000001:1".
        return Coluna("SELECT \"SYS~Valor\" || ':' || \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ? "
                      "AND \"SYS~Chave\" = ?",
                      {QString::fromUtf8(tabela), chave})
            .value(0);
    }
    // Returns one column of a quotation as text (00000902 by default), or "" when no row exists.
    QString Orcamento(const char* coluna, const char* codigo = "00000902") {
        return Coluna(QStringLiteral("SELECT \"%1\" FROM \"Orçamento\" WHERE \"Código do orçamento\" = ?").arg(QString::fromUtf8(coluna)),
                      {QString::fromLatin1(codigo)})
            .value(0);
    }
    // Item keys as "code/seq" in sorted order; b allows reading through another connection, which
    // sees only committed rows.
    QStringList Itens(GDataBase* b = nullptr) {
        QSqlQuery q = (b ? b : banco)
                          ->Execute(QStringLiteral("SELECT \"Código do orçamento\" || '/' || \"Seq\" FROM \"Itens do orçamento\" "
                                                   "ORDER BY 1"),
                                    true);
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Starts an edit in a cell of the items grid (the insert row is the last).
    QWidget* DigitaItem(int linha, int coluna, const QString& texto) {
        // The row and column are selected and pre-editing is set, so that the grid opens its cell
        // editor; selectAll makes the typed text replace the old value.
        GListV* g = form->itens;
        g->setFocus();
        g->SelecionaItem(linha);
        g->SetCol(coluna);
        g->SetPreEditing(true);
        QWidget* editor = g->EditorCelula();
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        editor->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        QTest::keyClicks(editor, texto);
        return editor;
    }
    FormOrcamentoTeste* form = nullptr;
    std::unique_ptr<ContadoresDoPrograma> contadores;
};

// The form opens on 00000902. Inserting reserves 00000001 with one pending, saving stores "carla"
// as "CARLA", and the counter is confirmed to 0 pending.
TEST_P(ModeloCadastroTeste, IncluiGravaEConfirmaAChaveReservada) {
    AbreForm();
    EXPECT_EQ(form->Texto(0)->text(), QStringLiteral("00000902")) << "opens on the last record";
    Comando(CmdInclui);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    EXPECT_EQ(form->Texto(0)->text(), QStringLiteral("00000001"));
    EXPECT_EQ(Contador("Orçamento"), QStringLiteral("00000001:1")) << "reserved, pending";
    Digita(form->Texto(1), QStringLiteral("carla"));
    Comando(CmdSalva);
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Orcamento("Nome do cliente", "00000001"), QStringLiteral("CARLA"));
    EXPECT_EQ(Contador("Orçamento"), QStringLiteral("00000001:0")) << "confirmed";
    EXPECT_FALSE(form->ChaveReservada());
    EXPECT_TRUE(erros.isEmpty());
}

// Cancel must clear the pending reservation and step the counter back, so the next insert receives
// 00000001 again.
TEST_P(ModeloCadastroTeste, CancelarDevolveAChave) {
    AbreForm();
    Comando(CmdInclui);
    ASSERT_EQ(Contador("Orçamento"), QStringLiteral("00000001:1"));
    Comando(CmdCancela);
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Contador("Orçamento").section(u':', 1), QStringLiteral("0"));
    EXPECT_NE(Contador("Orçamento").section(u':', 0, 0), QStringLiteral("00000001")) << "the counter stepped back";
    Comando(CmdInclui);
    EXPECT_EQ(form->Texto(0)->text(), QStringLiteral("00000001")) << "the key given back is given again";
}

TEST_P(ModeloCadastroTeste, OutraEstacaoMudouUmCampoEOCodigo24Recusa) {
    struct Caso {
        const char* antes;
        const char* depois;
    } casos[] = {{"A", "B"}, {"<null>", "X"}, {"A", "<null>"}};
    // One second workstation serves every case; its Manda answers "ok" when the command succeeded.
    auto outra = Estacao();
    for (const Caso& c : casos) {
        // Obs gets the "before" value before the form opens, so the form reads that value.
        outra->Manda({"executa", "UPDATE \"Orçamento\" SET \"Obs\" = ? WHERE \"Código do orçamento\" = '00000902'",
                      QString::fromLatin1(c.antes)});
        erros.clear();
        AbreForm();
        Digita(form->Texto(1), QStringLiteral("beto silva"));
        ASSERT_EQ(form->vgSituacao(), SitAlterando);
        // The change arrives while the form is editing, between its load and its save.
        ASSERT_EQ(outra->Manda({"executa", "UPDATE \"Orçamento\" SET \"Obs\" = ? WHERE \"Código do orçamento\" = '00000902'",
                                QString::fromLatin1(c.depois)}),
                  "ok");
        Comando(CmdSalva);
        EXPECT_TRUE(erros.contains(kAlteradoPorOutro)) << c.antes << "->" << c.depois;
        EXPECT_EQ(form->vgSituacao(), SitAlterando);
        EXPECT_EQ(Orcamento("Nome do cliente"), QStringLiteral("BETO")) << "nothing written";
        const QString depois = QString::fromLatin1(c.depois);
        // The expected field text is empty when the new value is "<null>".
        EXPECT_EQ(form->Texto(2)->text(), depois == QLatin1String("<null>") ? QString() : depois)
            << "the changed field was reloaded";
        // The form is cancelled and closed, so the next case opens a fresh one.
        Comando(CmdCancela);
        Abridores::Moldura(form)->close();
        QApplication::processEvents();
    }
}

TEST_P(ModeloCadastroTeste, RegistroExcluidoEmOutraConexaoLevaAoAnterior) {
    AbreForm();
    ASSERT_EQ(form->Texto(0)->text(), QStringLiteral("00000902"));
    // The items are removed here first, so the other station's delete removes only the header.
    Sql("DELETE FROM \"Itens do orçamento\" WHERE \"Código do orçamento\" = '00000902'");
    auto outra = Estacao();
    ASSERT_EQ(outra->Manda({"executa", "DELETE FROM \"Orçamento\" WHERE \"Código do orçamento\" = '00000902'"}), "ok");
    // Reposition must notice the missing record, move to 00000901 and stay in viewing mode.
    form->Reposition();
    QApplication::processEvents();
    EXPECT_EQ(form->Texto(0)->text(), QStringLiteral("00000901"));
    EXPECT_EQ(form->vgSituacao(), SitVendo);
}

TEST_P(ModeloCadastroTeste, EscNaEdicaoDeUmaLinhaNaoFechaOForm) {
    AbreForm();
    // Row 0, column 3 of the items grid opens a cell editor.
    QWidget* editor = DigitaItem(0, 3, QStringLiteral("novo nome"));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(form->itens->Status(), 1);
    // Esc inside the cell editor is taken by the row edit, so the form stays open.
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(Aberto()) << "the row edit took the Esc";
    form->itens->CancelEdit();
    QApplication::processEvents();
    ASSERT_EQ(form->vgSituacao(), SitVendo);
    form->Texto(1)->setFocus();
    // Once the form is back in viewing mode, Esc in a header field closes it.
    QTest::keyClick(form->Texto(1), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Aberto()) << "Esc elsewhere closes a viewing form";
}

TEST_P(ModeloCadastroTeste, PerguntaAoFecharGravaDescartaOuFica) {
    struct Caso {
        int resposta;
        const char* nome;
        bool aberto;
    } casos[] = {{RESPOSTA_SIM, "BETO GRAVADO", false}, {RESPOSTA_NAO, "BETO", false}, {RESPOSTA_CANCELA, "BETO", true}};
    for (const Caso& c : casos) {
        caixas.clear();
        AbreForm();
        Digita(form->Texto(1), QStringLiteral("beto gravado"));
        respostas = {c.resposta};
        Abridores::Moldura(form)->close();
        QApplication::processEvents();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas[0].startsWith(QStringLiteral("3"))) << caixas[0].toStdString();
        EXPECT_EQ(Orcamento("Nome do cliente"), QString::fromLatin1(c.nome)) << c.resposta;
        EXPECT_EQ(Aberto(), c.aberto) << c.resposta;
        if (c.aberto) {
            EXPECT_EQ(form->vgSituacao(), SitAlterando);
            Comando(CmdCancela);
            Abridores::Moldura(form)->close();
            QApplication::processEvents();
        }
        // The name is reset directly in the table, so every case starts from "BETO".
        Sql("UPDATE \"Orçamento\" SET \"Nome do cliente\" = 'BETO' WHERE \"Código do orçamento\" = '00000902'");
    }
}

TEST_P(ModeloCadastroTeste, GradeQueTomaOFocoGravaOCabecalhoNovoPrimeiro) {
    AbreForm();
    Comando(CmdInclui);
    Digita(form->Texto(1), QStringLiteral("davi"));
    // Moving focus to the grid during an insert must save the new header first.
    form->itens->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitVendo) << "the header was saved";
    EXPECT_EQ(Orcamento("Nome do cliente", "00000001"), QStringLiteral("DAVI"));

    // The second insert has no name typed: the save is refused and focus returns to a form field
    // outside the grid.
    Comando(CmdInclui);
    form->itens->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitIncluindo) << "the save was refused";
    QWidget* foco = QApplication::focusWidget();
    EXPECT_TRUE(foco && foco != form->itens && !form->itens->isAncestorOf(foco) && form->isAncestorOf(foco))
        << "the focus went back to the form's first field";
}

TEST_P(ModeloCadastroTeste, LinhaDaGradeMudaASituacaoEUsaAChaveContada) {
    AbreForm();
    // The grid's last row is its insert row.
    const int nova = form->itens->ItemCount() - 1;
    DigitaItem(nova, 3, QStringLiteral("filtro"));
    EXPECT_EQ(form->vgSituacao(), SitGradeIncluindo);
    // The item counter is kept per quotation code; it starts at 1 with one pending.
    EXPECT_EQ(Contador("Itens do orçamento", QStringLiteral("00000902")), QStringLiteral("1:1")) << "reserved at its default";
    form->itens->CancelEdit();
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Contador("Itens do orçamento", QStringLiteral("00000902")).section(u':', 1), QStringLiteral("0"))
        << "given back when dropped";

    DigitaItem(form->itens->ItemCount() - 1, 3, QStringLiteral("filtro"));
    form->itens->SaveEdit();
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    // The new item takes Seq 1 from the counter, next to the seeded 101 and 102.
    EXPECT_EQ(Itens(), (QStringList{"00000902/1", "00000902/101", "00000902/102"}));
    EXPECT_EQ(Contador("Itens do orçamento", QStringLiteral("00000902")), QStringLiteral("1:0")) << "confirmed when saved";

    // Editing an existing row switches the state to SitGradeAlterando instead.
    DigitaItem(0, 3, QStringLiteral("outro"));
    EXPECT_EQ(form->vgSituacao(), SitGradeAlterando);
    form->itens->SaveEdit();
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_TRUE(erros.isEmpty()) << erros.size();
}

TEST_P(ModeloCadastroTeste, ExcluirOCabecalhoPassaCadaItemPeloRetornoOuDesfazTudo) {
    GConnection outraConexao;
    // A second connection to the same database sees only committed rows, so a delete that was
    // rolled back stays visible to it.
    GDataBase* outro = GetParam() == Motor::SQLite ? BancoSQLite(outraConexao, casa.Dir(), nomeBanco)
                                                   : BancoPostgreSQL(outraConexao, nomeBanco);
    outro->OpenConnection(false);
    AbreForm();
    // The grid deletes its rows last first: the first row fails after the other went.
    form->seqQueFalha = 101;
    respostas = {RESPOSTA_SIM};
    Comando(CmdExclui);
    // Item 101 fails after item 102 was deleted; the header delete must stop with an error.
    EXPECT_FALSE(erros.isEmpty()) << "the failing item stopped the delete";
    // No transaction may be left open, and through the other connection both items and the header
    // are still present.
    EXPECT_EQ(banco->TransactionCount(), 0);
    EXPECT_EQ(Itens(outro), (QStringList{"00000902/101", "00000902/102"})) << "all of it rolled back";
    EXPECT_EQ(Orcamento("Nome do cliente"), QStringLiteral("BETO"));
    // The callback for each item ran before the failure.
    EXPECT_EQ(form->operacoes.count(QStringLiteral("1")), 2) << "each item's callback ran";

    form->seqQueFalha = -1;
    form->operacoes.clear();
    erros.clear();
    // The error box took the activation; the window manager gives it back to the form.
    janela->AreaMDI()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Abridores::Moldura(form)));
    QApplication::processEvents();
    // With no item failing, the second delete must remove the items and the header, move to
    // 00000901 and leave every grid unfrozen.
    respostas = {RESPOSTA_SIM};
    Comando(CmdExclui);
    EXPECT_TRUE(erros.isEmpty()) << erros.value(0);
    EXPECT_EQ(form->operacoes.count(QStringLiteral("1")), 2);
    EXPECT_TRUE(Itens(outro).isEmpty());
    EXPECT_EQ(Orcamento("Nome do cliente"), QString());
    EXPECT_EQ(form->Texto(0)->text(), QStringLiteral("00000901"));
    EXPECT_EQ(form->itens->Lista()->FreezeCount(), 0) << "the grids were thawed";
    // The second connection is cleared before the test ends.
    outraConexao.Clear();
}

TEST_P(ModeloCadastroTeste, ErroEmQualquerPassoVoltaComoTriploEAJanelaDesfaz) {
    // Three different error numbers are each thrown at the ExGeraDependentes step during a save.
    for (long numero : {-2147467259L, 3022L, 3201L}) {
        erros.clear();
        AbreForm();
        // aoExecutar is called with each step's code; only ExGeraDependentes throws.
        form->aoExecutar = [numero](int codigo) {
            if (codigo == ExGeraDependentes) throw GErro(numero, QStringLiteral("frmOrcamentoTeste"), QStringLiteral("falhou"));
        };
        Digita(form->Texto(1), QStringLiteral("beto novo"));
        Comando(CmdSalva);
        // The thrown number must come back exactly once, with the form still editing, no open
        // transaction and the name unchanged.
        EXPECT_EQ(erros, QList<long>{numero});
        EXPECT_EQ(form->vgSituacao(), SitAlterando) << numero;
        EXPECT_EQ(banco->TransactionCount(), 0);
        EXPECT_EQ(Orcamento("Nome do cliente"), QStringLiteral("BETO")) << numero << ": rolled back";
        form->aoExecutar = nullptr;
        Comando(CmdCancela);
        Abridores::Moldura(form)->close();
        QApplication::processEvents();
    }
}

TEST_P(ModeloCadastroTeste, Erro3265TrazONomeDaColuna) {
    // The extra column does not exist in the table, so showing the record must fail.
    AbreForm(QStringLiteral("Coluna inexistente"));
    // DivideResposta splits Executar's answer into a number and a description; the description
    // must end with two line breaks followed by the column's name.
    const RespostaExecutar r = DivideResposta(form->Executar(ExMostraRegistro));
    EXPECT_EQ(r.numero, 3265);
    EXPECT_TRUE(r.descricao.endsWith(QStringLiteral("\n\nColuna inexistente"))) << r.descricao.toStdString();
}

// The suite runs once per engine.
INSTANTIATE_TEST_SUITE_P(Motores, ModeloCadastroTeste, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
