// The grid's data side over a real SQLite table: opening, cells, editing and saving a row
// through the form, deleting, the filter bar, sorting, the top box, the aggregate bars and
// the incremental search; the database shows each change.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "GListVAgregados.h"
#include "GListVEdicao.h"
#include "GListVFiltro.h"
#include "GListVRetorno.h"
#include "test_glistv_base.h"

using namespace zorv;

namespace {

// The first order's four items. The same statement is reused so reopening with an identical string
// can be tested.
const QString kItens = QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001'");

// Fills both orders before each test. Coluna taking a column name maps to Col, while the
// using-declaration keeps BaseGrade's Coluna that runs SQL; a QString argument picks the SQL one.
class Grade : public ::testing::Test, public teste::BaseGrade {
protected:
    void SetUp() override { PreencheItens(); }
    int Coluna(const char* nome) { return Col(nome); }
    using BaseGrade::Coluna;
};

TEST_F(Grade, AbreAsLinhasDaConsultaComOsTextosFormatados) {
    grade->OpenRecordSet(kItens, 1);
    EXPECT_EQ(grade->ListCount(), 4);
    // Without an insert row, ItemCount equals ListCount.
    EXPECT_EQ(grade->ItemCount(), 4) << "no insert row without AllowInsert";
    EXPECT_EQ(grade->Row(), 0);
    EXPECT_EQ(Textos(Coluna("Descrição")),
              (QStringList{"PASTILHA DE FREIO", QString::fromUtf8("ÓLEO 5W30"), "FILTRO DE AR", QString::fromUtf8("MÃO DE OBRA")}));
    // Cells show a comma decimal: 45.5 reads "45,50", and row 1's subtotal 4 × 32.9 = 131.6 reads
    // "131,60".
    EXPECT_EQ(grade->TextoCelula(0, Coluna("Valor unitário")), QStringLiteral("45,50"));
    EXPECT_EQ(grade->TextoCelula(1, Coluna("Subtotal")), QStringLiteral("131,60"));
    EXPECT_EQ(grade->ColumnValue(2, QStringLiteral("Quantidade")).toDouble(), 4);
    // Row 0 is selected after opening, so -1 gives Seq 1.
    EXPECT_EQ(grade->ColumnValue(-1, QStringLiteral("Seq")).toInt(), 1) << "-1 reads the selected row";
    EXPECT_EQ(form.Conta(QStringLiteral("RecordSetChanged")), 1);

    // The same statement again changes nothing unless forced.
    grade->OpenRecordSet(kItens, 1);
    EXPECT_EQ(form.Conta(QStringLiteral("RecordSetChanged")), 1);
    // Only the call with the trailing true reopens the same statement and raises RecordSetChanged
    // again.
    grade->OpenRecordSet(kItens, 1, true, {}, {}, -1, 1, false, true);
    EXPECT_EQ(form.Conta(QStringLiteral("RecordSetChanged")), 2);
}

// A grid set up for typing: cells selected one by one, editing allowed, the callback of a
// record form behind it.
class Edicao : public Grade {
protected:
    // Wraps the form's callback in a GListVRetorno with index 3. Each event other than default
    // value and skip record is logged as "index:code@row". The refusal flags and the two hooks let
    // each test decide how the form answers.
    void SetUp() override {
        Grade::SetUp();
        retorno = std::make_unique<GListVRetorno>(
            3, [this](int indice, const QVariantList& valores, int codigo, int linha, int coluna, bool& valido, int& saida,
                      QString& mensagem) -> QVariant {
                (void)valores;
                // Defaults come from padroes by column, or an empty QVariant when none is set.
                // These calls are not logged, so codigos holds only the edit events.
                if (codigo == RETORNO_SKIP_RECORD || codigo == RETORNO_DEFAULT_VALUE) return padroes.value(coluna);
                codigos << QString::number(indice) + u':' + QString::number(codigo) + u'@' + QString::number(linha);
                // Only the validation call with column -1 is refused, and saida names the column
                // the cursor must go to. colunaRecusada must be above 0 to take effect.
                if (codigo == RETORNO_VALIDATE_DATA && coluna == -1 && colunaRecusada > 0) {
                    valido = false;
                    saida = colunaRecusada;
                    mensagem = QStringLiteral("Informe a quantidade");
                }
                if (codigo == RETORNO_BEFORE_UPDATE && recusa) {
                    valido = false;
                    mensagem = QStringLiteral("Quantidade inválida");
                }
                // The hooks run after the code is logged, so a failing hook still leaves its code
                // in codigos.
                if (codigo == RETORNO_AFTER_UPDATE && aoGravar) aoGravar();
                if (codigo == RETORNO_BEFORE_UPDATE && antesDeGravar) antesDeGravar();
                return {};
            },
            &form);
        grade->SetListener(retorno.get());
        // Whole-row selection is off so SetCol picks one cell for the editor.
        grade->Lista()->Define(PropGrade::FullRowSelect, false);
        grade->SetAllowEdit(true);
        // Opened only after the listener and the edit flag are set.
        grade->OpenRecordSet(kItens, 1);
    }
    // Opens the editor on a cell of the selected row and types into it as a user does.
    QWidget* Digita(int linha, const char* coluna, const QString& texto, bool limpa = true) {
        grade->SelecionaItem(linha);
        grade->SetCol(Coluna(coluna));
        grade->SetPreEditing(true);
        QWidget* editor = grade->EditorCelula();
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        editor->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(editor); le && limpa) le->selectAll();
        QTest::keyClicks(editor, texto);
        return editor;
    }

    std::unique_ptr<GListVRetorno> retorno;
    QStringList codigos;
    QMap<int, QVariant> padroes;
    bool recusa = false;
    int colunaRecusada = 0;
    std::function<void()> aoGravar, antesDeGravar;
};

TEST_F(Edicao, DigitarNumaCelulaEGravarALinhaPassaPeloRetornoDoForm) {
    Digita(1, "Descrição", QStringLiteral("oleo 10w40"));
    EXPECT_TRUE(grade->Editing());
    EXPECT_EQ(grade->Status(), 3);
    EXPECT_EQ(grade->Status(0), 1) << "another row is browsing";
    EXPECT_TRUE(form.eventos.contains(QStringLiteral("StatusChanged 3")));
    // The column upper-cases input: "oleo 10w40" becomes "OLEO 10W40".
    EXPECT_EQ(grade->Dados().E(Coluna("Descrição")).EditText, QStringLiteral("OLEO 10W40"));

    EXPECT_FALSE(grade->EndRowEdit(true, false));
    EXPECT_FALSE(grade->Editing());
    EXPECT_TRUE(grade->PreEditing()) << "the editor stays on the cell after a save";
    EXPECT_TRUE(grade->Dados().Rs()->UltimoComando().startsWith(QString::fromUtf8("UPDATE \"Itens da os\" SET \"Descrição\" = ? WHERE")))
        << "only the changed field is written: " << grade->Dados().Rs()->UltimoComando().toStdString();
    // All four codes come for row 1 from the retorno created with index 3.
    EXPECT_EQ(codigos, (QStringList{"3:0@1", "3:3@1", "3:23@1", "3:2@1"}))
        << "validate, before edit, before update, after update";
    // Row 1 is Seq 2. The value is read back from the database itself, not from the grid.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Descrição\" FROM \"Itens da os\" WHERE \"Seq\" = 2 AND \"Código da os\" = '00000001'")),
              QVariantList{"OLEO 10W40"});
    EXPECT_EQ(grade->TextoCelula(1, Coluna("Descrição")), QStringLiteral("OLEO 10W40"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(Edicao, UmFormQueRecusaOInicioDaEdicaoDeixaACelulaComoEstava) {
    // The form cancels InitEdit. Typing without clearing then leaves the original text, and the
    // row stays browsing (status 1).
    form.iniciaEdicao = [](bool& cancela) { cancela = true; };
    QWidget* editor = Digita(0, "Descrição", QStringLiteral("X"), false);
    EXPECT_FALSE(grade->Editing());
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("PASTILHA DE FREIO"));
    EXPECT_EQ(grade->Status(), 1);
}

TEST_F(Edicao, UmaRecusaAntesDeGravarNaoGravaNadaEMantemAEdicao) {
    // Refused at before-update: the database keeps quantity 2 for Seq 1 and the message comes as
    // error 3800.
    recusa = true;
    Digita(0, "Quantidade", QStringLiteral("7"));
    grade->SaveEdit();
    EXPECT_TRUE(grade->Editing()) << "the edit stays";
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Quantidade\" FROM \"Itens da os\" WHERE \"Seq\" = 1 AND \"Código da os\" = '00000001'")).value(0).toDouble(), 2);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("3800 Quantidade inválida"))) << erros[0].toStdString();
}

TEST_F(Edicao, UmaRecusaComColunaLevaOCursorAElaEAvisaComInformacao) {
    // The row-level validation refuses and points at Quantidade. The cursor moves there and the
    // box uses the information icon.
    colunaRecusada = Coluna("Quantidade");
    Digita(0, "Descrição", QStringLiteral("x"));
    grade->SaveEdit();
    EXPECT_TRUE(grade->Editing());
    EXPECT_EQ(grade->Col(), Coluna("Quantidade"));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], QStringLiteral("3800 Informe a quantidade"));
    EXPECT_EQ(icones[0], DBox::kIconeInformacao);
}

TEST_F(Edicao, DigitarNumaColunaDesfazOsPadroesDasColunasADireita) {
    // Row 4 is the insert row after the four items, and typing in it gives status 2.
    grade->SetAllowInsert(true);
    padroes[Coluna("Código da os")] = QStringLiteral("00000001");
    padroes[Coluna("Quantidade")] = 3;
    Digita(4, "Referência", QStringLiteral("a"));
    ASSERT_EQ(grade->Status(), 2);
    EXPECT_EQ(grade->ValorCelula(4, Coluna("Código da os")).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(grade->ValorCelula(4, Coluna("Quantidade")).toDouble(), 3);
    ASSERT_TRUE(grade->Dados().E(Coluna("Quantidade")).FromDefault);
    // The first key filled both defaults. The next key in the same column clears FromDefault on
    // the columns right of Referência and keeps it on those to its left.
    QTest::keyClicks(grade->EditorCelula(), QStringLiteral("b"));
    EXPECT_FALSE(grade->Dados().E(Coluna("Quantidade")).FromDefault) << "right of the typed column: given back";
    EXPECT_TRUE(grade->Dados().E(Coluna("Código da os")).FromDefault) << "left of it: kept";
}

TEST_F(Edicao, UmaEscritaRecusadaPeloBancoNaoContaComoGravada) {
    // The trigger aborts every UPDATE on the table, so the save fails, after-update is not reached
    // and no transaction stays open.
    Executa(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON \"Itens da os\" BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    Digita(0, "Quantidade", QStringLiteral("7"));
    grade->SaveEdit();
    EXPECT_TRUE(grade->Editing());
    EXPECT_EQ(erros.size(), 1);
    EXPECT_FALSE(codigos.contains(QStringLiteral("3:2@0"))) << "AfterUpdateRecord is not reached";
    EXPECT_EQ(banco->TransactionCount(), 0) << "rolled back";
}

// The child row breaks its deferred reference only at commit. The test expects that commit to fail
// and to undo both the quantity change and the child row.
TEST_F(Edicao, UmCommitQueFalhaNaoContaComoGravado) {
    // The form writes a dependent row whose reference is checked only at commit.
    Executa(QStringLiteral("CREATE TABLE pai (id INTEGER PRIMARY KEY)"));
    Executa(QStringLiteral("CREATE TABLE filho (id INTEGER REFERENCES pai(id) DEFERRABLE INITIALLY DEFERRED)"));
    aoGravar = [this] { Executa(QStringLiteral("INSERT INTO filho VALUES (99)")); };
    Digita(0, "Quantidade", QStringLiteral("7"));
    grade->SaveEdit();
    EXPECT_TRUE(grade->Editing()) << "a failed commit is a failed save";
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(banco->TransactionCount(), 0);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Quantidade\" FROM \"Itens da os\" WHERE \"Seq\" = 1 AND \"Código da os\" = '00000001'")).value(0).toDouble(), 2);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM filho")).value(0).toInt(), 0);
}

// antesDeGravar runs at before-update, after the grid read the row. Executa uses the same
// connection, and the test expects quantity 2 again with no open transaction, so the other write
// goes with the failed save.
TEST_F(Edicao, UmaLinhaMudadaEntreALeituraEAEscritaDescartaAEdicaoERele) {
    // Another writer changes the row after the grid read it for writing: the UPDATE finds no
    // row as it was read, nothing is written, and the grid reads the rows again.
    antesDeGravar = [this] {
        Executa(QStringLiteral("UPDATE \"Itens da os\" SET \"Quantidade\" = 9 WHERE \"Seq\" = 1 AND \"Código da os\" = '00000001'"));
    };
    Digita(0, "Quantidade", QStringLiteral("7"));
    grade->SaveEdit();
    EXPECT_FALSE(grade->Editing()) << "the edit is dropped";
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("3800"))) << erros[0].toStdString();
    EXPECT_EQ(banco->TransactionCount(), 0);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Quantidade\" FROM \"Itens da os\" WHERE \"Seq\" = 1 AND \"Código da os\" = '00000001'")).value(0).toDouble(), 2);
    // After the reread the quantity shows three decimals.
    EXPECT_EQ(grade->TextoCelula(0, Coluna("Quantidade")), QStringLiteral("2,000"));
}

TEST_F(Edicao, UmaLinhaNovaGravaOsPadroesDoForm) {
    // The insert row adds one item: 4 rows give ItemCount 5.
    grade->SetAllowInsert(true);
    EXPECT_EQ(grade->ItemCount(), 5) << "the insert row";
    padroes[Coluna("Código da os")] = QStringLiteral("00000001");
    padroes[Coluna("Seq")] = 5;
    // Matches InsereItem's pattern: order 1 × 100 + Seq 5 = 105.
    padroes[Coluna("Int~lan")] = 105;
    Digita(4, "Descrição", QStringLiteral("alinhamento"));
    EXPECT_EQ(grade->Status(), 2);
    grade->SaveEdit();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Descrição\" FROM \"Itens da os\" WHERE \"Seq\" = 5")), QVariantList{"ALINHAMENTO"});
    EXPECT_EQ(grade->ListCount(), 5);
    // The saved row becomes row 4 of five and the insert row moves to item 6. It got before-update
    // (23) but no before-edit (3).
    EXPECT_EQ(grade->ItemCount(), 6) << "the insert row moved down";
    EXPECT_TRUE(codigos.contains(QStringLiteral("3:23@4")));
    EXPECT_FALSE(codigos.contains(QStringLiteral("3:3@4"))) << "no BeforeEditRecord for a new row";
}

// Deleting is allowed before the grid opens.
class Exclusao : public Grade {
protected:
    void SetUp() override {
        Grade::SetUp();
        grade->SetAllowDelete(true);
        grade->OpenRecordSet(kItens, 1);
    }
    // Seq values of the first order, read from the database in order.
    QVariantList Seqs() {
        return Coluna(QStringLiteral("SELECT \"Seq\" FROM \"Itens da os\" WHERE \"Código da os\" = '00000001' ORDER BY \"Seq\""));
    }
};

TEST_F(Exclusao, PerguntaComAQuantidadeEExcluiAsLinhasMarcadas) {
    // Zero-based rows 0, 2 and 3 are picked: Seq 1, 3 and 4, leaving Seq 2.
    grade->Lista()->DefineSelectedRows(QStringLiteral("|0|2|3|"));
    // Answering No deletes nothing.
    resposta = false;
    grade->DeleteSelectedRecords();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0], QStringLiteral("Confirma a exclusão das 3 linhas selecionadas?"));
    EXPECT_EQ(Seqs(), (QVariantList{1, 2, 3, 4})) << "No deletes nothing";
    EXPECT_EQ(grade->SelectedRowsCount(), 3) << "and keeps the rows picked";

    resposta = true;
    grade->DeleteSelectedRecords();
    EXPECT_EQ(Seqs(), QVariantList{2});
    EXPECT_EQ(grade->ListCount(), 1);
    EXPECT_EQ(grade->SelectedRowsCount(), 0);
    EXPECT_EQ(form.Conta(QStringLiteral("AfterDeleteRecord")), 3);
    EXPECT_EQ(form.eventos.filter(QStringLiteral("BeforeDeleteRecord")),
              (QStringList{"BeforeDeleteRecord 3", "BeforeDeleteRecord 2", "BeforeDeleteRecord 0"}))
        << "the highest row first";
    // Status is 4 during the deletion and ends at 1.
    EXPECT_TRUE(form.eventos.contains(QStringLiteral("StatusChanged 4")));
    EXPECT_EQ(form.eventos.filter(QStringLiteral("StatusChanged")).last(), QStringLiteral("StatusChanged 1"));

    // Row 0 is the only row left; a single row gets the singular question.
    grade->Lista()->DefineSelectedRows(QStringLiteral("|0|"));
    grade->DeleteSelectedRecords();
    EXPECT_EQ(perguntas.last(), QStringLiteral("Confirma a exclusão da linha selecionada?"));
    EXPECT_TRUE(Seqs().isEmpty());
}

TEST_F(Exclusao, UmaRecusaComMensagemDesfazTodaAExclusao) {
    // Refuses at row 1 after its delete. Rows 1 and 3 are picked, and the highest goes first, so
    // row 3 was already deleted and must come back.
    form.depoisExcluir = [](ArgsLinha& a) {
        if (a.Row == 1) {
            a.IsValid = false;
            a.ErrorMessage = QStringLiteral("Item já faturado");
        }
    };
    grade->Lista()->DefineSelectedRows(QStringLiteral("|1|3|"));
    grade->DeleteSelectedRecords();
    EXPECT_EQ(Seqs(), (QVariantList{1, 2, 3, 4})) << "the row deleted before the refusal comes back";
    EXPECT_EQ(banco->TransactionCount(), 0);
    EXPECT_EQ(grade->ListCount(), 4);
    EXPECT_EQ(grade->SelectedRowsCount(), 2) << "the picked rows are restored";
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], QStringLiteral("3801 Item já faturado"));
}

TEST_F(Exclusao, OFormQueExcluiSozinhoDeixaMarcadaALinhaQueNaoExcluiu) {
    // With manual delete the form removes rows itself through DeleteData, and BeforeDeleteRecord
    // is not raised. a.Columns is indexed from 0 while column numbers start at 1, hence Col minus
    // 1.
    grade->SetManualDelete(true);
    form.exclui = [this](ArgsLinha& a) {
        if (a.Row == 2) return; // DataDeleted stays false, no message
        Executa(QStringLiteral("DELETE FROM \"Itens da os\" WHERE \"Código da os\" = '00000001' AND \"Seq\" = ?"),
                {a.Columns.at(Col("Seq") - 1)});
        a.IsValid = true;
    };
    grade->Lista()->DefineSelectedRows(QStringLiteral("|0|2|3|"));
    grade->DeleteSelectedRecords();
    EXPECT_EQ(Seqs(), (QVariantList{2, 3}));
    EXPECT_EQ(form.Conta(QStringLiteral("BeforeDeleteRecord")), 0);
    EXPECT_EQ(grade->ListCount(), 2);
    EXPECT_EQ(grade->SelectedRowsCount(), 1);
    // Row 2 (Seq 3) is skipped. After row 0 goes it sits at zero-based row 1, which is 1-based
    // number 2.
    EXPECT_EQ(grade->GetSelectedRowNumber(1), 2) << "the row that stayed (1-based)";
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(Exclusao, DeleteAllExcluiTudoSemPerguntar) {
    // Deletes every row of the grid's query without a question. The second order's item is outside
    // the query and stays.
    grade->DeleteRecords(true, false);
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_TRUE(Seqs().isEmpty());
    EXPECT_EQ(grade->ListCount(), 0);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Itens da os\"")).value(0).toInt(), 1) << "the other order keeps its item";
}

// SetColumnCount builds columns COLUMN1 to COLUMN3, locked, of type 0 and visible. The temporary
// home gives the grid a folder of its own.
TEST(Colunas, ColumnCountCriaColunasTravadasDeTexto) {
    teste::CasaTemporaria casa;
    QWidget janela;
    GListV grade(&janela);
    grade.SetColumnCount(3);
    ASSERT_EQ(grade.ColumnCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(grade.ColumnCaption(i), QStringLiteral("COLUMN") + QString::number(i));
        EXPECT_TRUE(grade.ColumnLocked(i));
        EXPECT_EQ(grade.ColumnType(i), 0);
        EXPECT_FALSE(grade.Coluna(i).Oculta);
    }

    OpcoesColuna o;
    o.vgTitulo = QStringLiteral("Qtde");
    o.vgCampo = QStringLiteral("Qtde");
    // Type 1 with size 5 gives the mask "99999" and right alignment for the new column 4. With
    // vgPoeNoGrid false, the next column (5) is hidden.
    o.vgTipo = 1;
    o.vgSize = 5;
    grade.AddColumn(nullptr, nullptr, o);
    EXPECT_EQ(grade.ColumnMask(QStringLiteral("Qtde")), QStringLiteral("99999"));
    EXPECT_EQ(grade.ColumnAlignment(4), 1) << "numbers are right-aligned";
    o.vgCampo = QStringLiteral("Oculta");
    o.vgPoeNoGrid = false;
    grade.AddColumn(nullptr, nullptr, o);
    EXPECT_EQ(grade.ColumnCount(), 5);
    EXPECT_TRUE(grade.Coluna(5).Oculta);
}

TEST(Colunas, ModoListaEInsercao) {
    teste::CasaTemporaria casa;
    QWidget janela;
    GListV grade(&janela);
    // Added items with no columns defined create a single column.
    grade.AddItem(QStringLiteral("um"));
    grade.AddItem(QStringLiteral("dois"));
    EXPECT_EQ(grade.ListCount(), 2);
    EXPECT_EQ(grade.ColumnCount(), 1);
    EXPECT_EQ(grade.TextoCelula(1, 1), QStringLiteral("dois"));
    grade.RemoveItem(2);
    EXPECT_EQ(grade.ListCount(), 2) << "an index equal to ListCount changes nothing";
    // Removes "um", so "dois" moves to index 0.
    grade.RemoveItem(0);
    EXPECT_EQ(grade.List(0), QStringLiteral("dois"));
    EXPECT_EQ(grade.ItemCount(), 1);
    grade.ClearItems();
    EXPECT_EQ(grade.ListCount(), 0);
}

// An empty query with inserting allowed leaves only the insert row.
TEST_F(Grade, GradeVaziaComInsercaoMostraSoALinhaDeInsercao) {
    grade->SetAllowInsert(true);
    grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '99999999'"), 1);
    EXPECT_EQ(grade->ListCount(), 0);
    EXPECT_EQ(grade->ItemCount(), 1);
}

TEST_F(Grade, AsBarrasEscolhidasNumaColunaSobrevivemAReabertura) {
    grade->OpenRecordSet(kItens, 1);
    // The sum bar chosen on Subtotal is still on after opening another order.
    grade->SetShowSumCol(Col("Subtotal"), true);
    grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '00000002'"), 1);
    EXPECT_TRUE(grade->ShowSumCol(Col("Subtotal")));
}

TEST(Midia, NomeDoArquivoComOuSemTerminador) {
    // Builds the value as the four-byte marker, the data length as a little-endian 32-bit number,
    // the data and then the name. The name ends at its first zero byte or at the end.
    auto comMarca = [](const QByteArray& dados, const QByteArray& nome) {
        // The length is given because the embedded zeros would end a plain C string.
        QByteArray v("lt\0\0", 4);
        const quint32 n = quint32(dados.size());
        v.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(char((n >> 16) & 0xFF)).append(char(n >> 24));
        return v + dados + nome;
    };
    struct Caso {
        QByteArray valor;
        QString nome;
    } casos[] = {
        {comMarca("JFIF....", QByteArray("foto.jpg\0", 9)), QStringLiteral("foto.jpg")},
        {comMarca("JFIF....", "foto.jpg"), QStringLiteral("foto.jpg")},          // no terminator
        {comMarca("", QByteArray("vazio.txt\0lixo", 14)), QStringLiteral("vazio.txt")},
        {comMarca("xy", "orçamento.pdf"), QString()},                          // replaced below
        {QByteArray("\x08nota.txt", 9), QStringLiteral("nota.txt")},           // old layout
        {QByteArray(), QString()},
    };
    // The byte is split from "amento" so the hex escape does not swallow the following "a", itself
    // a hex digit. The name bytes are not UTF-8, yet the accented name is expected.
    casos[3].valor = comMarca("xy", QByteArray("or\xE7" "amento.pdf"));
    casos[3].nome = QString::fromUtf8("orçamento.pdf");
    // An empty value gives an empty name.
    for (const Caso& c : casos) EXPECT_EQ(GListVDados::NomeMidia(c.valor), c.nome);
}

} // namespace
