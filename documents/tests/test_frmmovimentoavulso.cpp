// The loose entry and exit forms in the real main window: a new row, its edit, a change of
// part and its delete move the part's stock and the one movement inside the save or delete;
// the user's name is filled; the Id is reserved, given back on cancel, stored on save.
#include "JanelaEstoque.h"
#include "frmMovimentoAvulso.h"

namespace zorv::teste {

namespace {

// The seeded parts are 00000001 with entries 10, exits 6 and stock 4, and 00000002, a service with
// all three at zero; Estoque() reads them back as "entries exits stock".
class FormAvulso : public JanelaEstoque {
protected:
    void SetUp() override {
        JanelaEstoque::SetUp();
        InserePeca("00000001", "PEÇA", 10, 6, 4);
        InserePeca("00000002", "SERVIÇO", 0, 0, 0);
    }
    // A new row typed into the form and saved.
    void Novo(frmMovimentoAvulso* f, const QString& peca, const QString& quantidade, const QString& motivo) {
        // The row is included before any field is set, so the Id is already reserved when the save
        // runs.
        IncluiRegistro(f);
        // The date is set directly to the pinned clock's day, so the save never depends on the
        // date field's own fill-in.
        f->txtCampoTab(frmMovimentoAvulso::CampoData)->SetValue(QVariant::fromValue(VbDate::DeData(QDate(2013, 5, 31))));
        Escolhe(f, peca);
        Digita(f->txtCampoTab(frmMovimentoAvulso::CampoQuantidade), quantidade);
        Digita(f->txtCampoTab(frmMovimentoAvulso::CampoMotivo), motivo);
        EXPECT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    }
    // The part as its list puts it into the field.
    static void Escolhe(frmMovimentoAvulso* f, const QString& peca) {
        // The value is set straight into the field, not picked from the part list.
        f->txtCampoTab(frmMovimentoAvulso::CampoPeca)->SetValue(peca);
    }
    // This returns "entries exits stock" as text, so 10 + 2,5 reads "12.5"; it returns an empty
    // string when no part row matches.
    QString Estoque(const QString& peca) {
        return Coluna("SELECT CAST(\"Entradas\" AS TEXT) || ' ' || CAST(\"Saídas\" AS TEXT) || ' ' || "
                      "CAST(\"Estoque atual\" AS TEXT) FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?",
                      {peca})
            .value(0);
    }
    // This returns one line per movement, ordered by Id, joining its code, type, description, part
    // and quantity with '|'.
    QStringList Movimentos() {
        return Coluna("SELECT \"Cod~lan\" || '|' || \"Tipo movimento\" || '|' || \"Descrição\" || '|' || "
                      "\"Código da peça\" || '|' || CAST(\"Quantidade\" AS TEXT) FROM \"Movimentação do estoque\" "
                      "ORDER BY \"Id\"");
    }
};

TEST_P(FormAvulso, ANewEntryFillsTheUserMovesTheStockWritesItsMovementUnderItsReservedId) {
    auto* f = Abre<frmMovimentoAvulso>("Menu_309(8)");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Tipo().formID, 633);
    IncluiRegistro(f);
    EXPECT_EQ(f->txtCampoTab(frmMovimentoAvulso::CampoUsuario)->Text(), "MARIA");
    // The Id just reserved for the new row is still pending ("P") until the save.
    const int id = cadastro->Ultimo();
    EXPECT_EQ(cadastro->Situacao(id), "P");
    // Entering the empty date while inserting gives today.
    f->txtCampoTab(frmMovimentoAvulso::CampoData)->CtPriWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->txtCampoTab(frmMovimentoAvulso::CampoData)->Text(), "31/05/2013");
    Escolhe(f, "00000001");
    Digita(f->txtCampoTab(frmMovimentoAvulso::CampoQuantidade), "2,5");
    Digita(f->txtCampoTab(frmMovimentoAvulso::CampoMotivo), QString(40, QChar(u'X')));
    ASSERT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    // An entry of 2,5 on part 1 moves entries from 10 to 12.5 and stock from 4 to 6.5, while exits
    // stay at 6.
    EXPECT_EQ(Estoque("00000001"), "12.5 6 6.5");
    const QString lan = Coluna("SELECT \"Int~lan\" FROM \"Entradas avulsas\"").value(0);
    // The code is 633, the row's Int~lan padded to eight digits, then 001-000; of the 40 typed X
    // only 32 reach the description.
    EXPECT_EQ(Movimentos(), QStringList{QStringLiteral("633-%1-001-000|ENTRADA|ENT. AVULSA MOT.: %2|00000001|2.5")
                                            .arg(lan.toInt(), 8, 10, QLatin1Char('0'))
                                            .arg(QString(32, QChar(u'X')))});
    // The stored description is the part's own ("PEÇA 00000001" from InserePeca), and the Id is
    // the one reserved at inclusion.
    EXPECT_EQ(Coluna("SELECT \"Usuário\" || '|' || \"Descrição\" || '|' || CAST(\"Id\" AS TEXT) FROM \"Entradas avulsas\""),
              QStringList{QStringLiteral("MARIA|PEÇA 00000001|%1").arg(id)});
}

TEST_P(FormAvulso, CancellingANewRowGivesItsIdBack) {
    auto* f = Abre<frmMovimentoAvulso>("Menu_309(9)");
    ASSERT_NE(f, nullptr);
    IncluiRegistro(f);
    const int id = cadastro->Ultimo();
    CancelaAlteracoes(f);
    // Cancel marks the reserved Id "D" and writes no row.
    EXPECT_EQ(cadastro->Situacao(id), "D");
    EXPECT_TRUE(Coluna("SELECT \"Id\" FROM \"Saídas avulsas\"").isEmpty());
}

TEST_P(FormAvulso, AnExitEditedToAnotherPartAndThenDeletedMovesBothPartsAndKeepsOneMovement) {
    auto* f = Abre<frmMovimentoAvulso>("Menu_309(9)");
    ASSERT_NE(f, nullptr);
    Novo(f, "00000001", "4", "QUEBRA");
    // An exit of 4 from part 1 takes exits from 6 to 10 and stock from 4 to 0.
    EXPECT_EQ(Estoque("00000001"), "10 10 0");
    // Any part moves, a service too, and the stock on hand is not checked.
    Digita(f->txtCampoTab(frmMovimentoAvulso::CampoMotivo), "QUEBRA");
    Escolhe(f, "00000002");
    ASSERT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    // Changing the part gives part 1 back its 10 6 4, and part 2 goes to −4, since stock on hand
    // is not checked.
    EXPECT_EQ(Estoque("00000001"), "10 6 4");
    EXPECT_EQ(Estoque("00000002"), "0 4 -4");
    const QStringList m = Movimentos();
    // The edit replaces the movement rather than adding a second one.
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("634-") && m[0].endsWith("|SAÍDA|SAÍDA AVULSA MOT.: QUEBRA|00000002|4")) << m[0].toStdString();
    // This answers the delete confirmation with yes.
    resposta = RESPOSTA_SIM;
    EXPECT_TRUE(ExcluiRegistro(f)) << caixas.join('\n').toStdString();
    // The delete undoes part 2's exit and removes its movement.
    EXPECT_EQ(Estoque("00000002"), "0 0 0");
    EXPECT_TRUE(Movimentos().isEmpty());
}

TEST_P(FormAvulso, TheChecksRunInTheirOrder) {
    auto* f = Abre<frmMovimentoAvulso>("Menu_309(8)");
    ASSERT_NE(f, nullptr);
    IncluiRegistro(f);
    // Both the empty and the unknown part give the same message, so the order of checks shows only
    // through the later cases.
    struct Caso {
        const char* peca;
        const char* quantidade;
        const char* motivo;
        const char* mensagem;
    } casos[] = {
        {"", "1", "A", "Peças ou serviços não cadastrado"},
        {"00000099", "1", "A", "Peças ou serviços não cadastrado"},
        {"00000001", "0", "A", "Quantidade inválido!"},
        {"00000001", "1", "", "Motivo não pode ser vazio!"},
    };
    f->txtCampoTab(frmMovimentoAvulso::CampoData)->SetValue(QVariant::fromValue(VbDate::DeData(QDate(2013, 5, 31))));
    for (const Caso& c : casos) {
        // The list is cleared for each case, so exactly one box belongs to this save.
        caixas.clear();
        Escolhe(f, QString::fromUtf8(c.peca));
        Digita(f->txtCampoTab(frmMovimentoAvulso::CampoQuantidade), QString::fromUtf8(c.quantidade));
        Digita(f->txtCampoTab(frmMovimentoAvulso::CampoMotivo), QString::fromUtf8(c.motivo));
        EXPECT_FALSE(Salva(f));
        ASSERT_EQ(caixas.size(), 1) << c.mensagem;
        EXPECT_TRUE(caixas[0].endsWith(QString::fromUtf8(c.mensagem))) << caixas[0].toStdString();
    }
    // No refused save has written a movement.
    EXPECT_TRUE(Movimentos().isEmpty());
}

// These forms run on SQLite only.
INSTANTIATE_TEST_SUITE_P(SQLite, FormAvulso, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace

} // namespace zorv::teste
