// Reading cells row by row over a larger table: the recordset put on the row a cell needs and
// back on the selected row, rows read while the rest still arrive, the row cache sliding with
// the rows on screen, unbound cells answered by the form, and the size limit of ReBind.
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

#include "GListVRetorno.h"
#include "test_glistv_base.h"

using namespace zorv;

namespace {

class Linhas : public ::testing::Test, public teste::BaseGrade {
protected:
    void Preenche(int n) {
        // The recursive CTE builds n rows with Id i, description 'PEÇA i' and quantity i % 7.
        // Ordered by Id, row k holds Id k + 1, which the tests below rely on.
        Executa(QStringLiteral("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Descrição\", \"Quantidade\") "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "SELECT i, 'PEÇA ' || i, i % 7 FROM n")
                    .arg(n));
    }
    // The cursor argument goes straight to OpenRecordSet; these tests use 1 and 4.
    void Abre(int cursor) { grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Movimentação do estoque] ORDER BY Id"), cursor); }
    // The Id the recordset stands on.
    int IdAtual() { return grade->Dados().Rs()->FieldValue(QStringLiteral("Id")).toInt(); }
};

TEST_F(Linhas, LerLinhasLongeDaSelecaoDeixaORecordsetNaSelecionada) {
    Preenche(300);
    Abre(1);
    grade->SelecionaItem(2);
    const int id = Col("Id");
    // The rows are read far from the selection and out of order, and each still gives Id row + 1.
    for (int linha : {250, 251, 10, 299, 0, 150})
        EXPECT_EQ(grade->ValorCelula(linha, id).toInt(), linha + 1) << linha;
    EXPECT_EQ(grade->TextoCelula(299, Col("Descrição")), QString::fromUtf8("PEÇA 300"));
    // After those reads the recordset stands on selected row 2 (Id 3) again, whether reached
    // through Dados().Rs() or RecordSet().
    EXPECT_EQ(IdAtual(), 3) << "back on the selected row";
    EXPECT_EQ(grade->RecordSet()->FieldValue(QStringLiteral("Id")).toInt(), 3);
}

TEST_F(Linhas, LinhasLidasEnquantoORestoAindaChega) {
    Preenche(12000);
    // With cursor 4 and 12,000 rows, only part of the rows is present when the open returns.
    Abre(4);
    ASSERT_FALSE(grade->LinhasProntas()) << "the first rows arrive at once, the rest in steps";
    const int contagem = grade->ListCount();
    ASSERT_GT(contagem, 0);
    ASSERT_LT(contagem, 12000);
    const int id = Col("Id");
    for (int linha : {contagem - 1, 3, contagem - 2, contagem / 2, contagem - 1})
        EXPECT_EQ(grade->ValorCelula(linha, id).toInt(), linha + 1) << linha;
    // Reading rows up to the last one already known leaves RecordCount unchanged.
    EXPECT_EQ(grade->Dados().Rs()->RecordCount(), contagem) << "reading the last known row fetched nothing more";
}

TEST_F(Linhas, OCacheDeLinhasDeslizaComAsLinhas) {
    Preenche(300);
    grade->SetCacheSize(100);
    Abre(1);
    GListVDados& d = grade->Dados();
    const int desc = Col("Descrição");
    // Reading rows 0 to 99 fills the 100-row cache.
    for (int linha = 0; linha < 100; ++linha) grade->TextoCelula(linha, desc);
    ASSERT_EQ(d.CacheFirst, 1);
    // Asking for row 100 slides the window by one and drops row 0. Rows 1 to 99 keep their text
    // and row 100's slot has none yet: 99 filled slots.
    d.EnsureRowCached(100);
    EXPECT_EQ(d.CacheFirst, 2) << "one row down slides the cache by one slot";
    int guardadas = 0;
    for (int linha = 1; linha <= 100; ++linha) {
        GListVDados::Celula* c = d.CelulaCache(linha, desc);
        if (c && c->temTexto) ++guardadas;
    }
    EXPECT_EQ(guardadas, 99);
    EXPECT_EQ(d.CelulaCache(99, desc)->texto, QStringLiteral("PEÇA 100"));

    // While the selected row is under edit its cells come from the edit, never the cache.
    grade->SetAllowEdit(true);
    grade->SelecionaItem(5);
    grade->TextoCelula(5, desc);
    // Row -1 means the selected row. Once it is under edit, its value is read from the edit, not
    // from the cache.
    grade->SetColumnValue(-1, QStringLiteral("Descrição"), QStringLiteral("NOVA"));
    EXPECT_EQ(grade->ValorCelula(5, desc).toString(), QStringLiteral("NOVA"));
    EXPECT_EQ(grade->Status(), 3);
}

TEST_F(Linhas, UmaColunaSemCampoMostraOQueOFormResponde) {
    Preenche(3);
    int descricao = 0;
    // The callback answers only RETORNO_GET_COLUMN_VALUE. It takes descricao by reference because
    // the column index is known only after the open. valores starts at 0 while Col starts at 1,
    // hence descricao - 1.
    GListVRetorno retorno(7, [&descricao](int indice, const QVariantList& valores, int codigo, int linha, int coluna,
                                          bool&, int&, QString&) -> QVariant {
        if (codigo != RETORNO_GET_COLUMN_VALUE) return {};
        return QStringLiteral("%1/%2/%3 %4").arg(indice).arg(linha).arg(coluna).arg(valores.value(descricao - 1).toString());
    });
    grade->SetListener(&retorno);
    Abre(1);
    OpcoesColuna o;
    o.vgTitulo = QStringLiteral("Resumo");
    grade->AddColumn(nullptr, nullptr, o);
    const int resumo = grade->ColumnCount();
    descricao = Col("Descrição");
    // Row 1 holds Id 2, so the form's text is "7/1/<column> PEÇA 2".
    EXPECT_EQ(grade->TextoCelula(1, resumo), QStringLiteral("7/1/%1 PEÇA 2").arg(resumo))
        << "the form's text, with the row's values";
    EXPECT_EQ(grade->ColumnValue(2, QStringLiteral("Resumo")).toString(), grade->TextoCelula(1, resumo))
        << "ColumnValue of an unbound column reads its text";
    // The fixture's listener is put back before retorno goes out of scope.
    grade->SetListener(&form);
}

// Pixels inside a painted cell that stand out from its back colour: text drawn there.
int PixelsDeTexto(GListVLista* l, int linha, int coluna) {
    const QImage tela = l->grab().toImage();
    const QRect faixa = l->RetanguloLinha(linha);
    // Column positions are divided by 15 to get pixels and moved into the widget's contents. The
    // cell is inset by 2 px so its borders are not counted.
    const QRect r = QRect(int(l->ColumnLeft(coluna) / 15), faixa.top(), int(l->ColumnWidth(coluna) / 15), faixa.height())
                        .translated(l->contentsRect().topLeft())
                        .adjusted(2, 2, -2, -2);
    // The inset top-left pixel is taken as the back colour; only pixels whose gray differs by more
    // than 80 count as text.
    const int fundo = qGray(tela.pixel(r.topLeft()));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::abs(qGray(tela.pixel(x, y)) - fundo) > 80) ++n;
    return n;
}

TEST_F(Linhas, DatasAparecemPelaMascaraDaColuna) {
    PreencheItens();
    Executa(QStringLiteral("UPDATE \"Itens da os\" SET \"Data entrada\" = CASE \"Seq\" WHEN 1 THEN '2024-02-29 00:00:00' "
                           "WHEN 2 THEN '2023-12-31 14:30:00' END WHERE \"Código da os\" = '00000001'"));
    grade->OpenRecordSet(QStringLiteral("SELECT [Seq], [Data entrada], [Descrição] FROM [Itens da os] "
                                        "WHERE [Código da os] = '00000001' ORDER BY [Seq]"),
                         1);
    QApplication::processEvents();
    const int data = Col("Data entrada");
    ASSERT_GT(data, 0);
    // 2024-02-29 is a valid leap day. The time on Seq 2 is hidden by the mask, and Seq 3 and 4
    // have a Null date.
    EXPECT_EQ(Textos(data), (QStringList{QStringLiteral("29/02/2024"), QStringLiteral("31/12/2023"), QString(), QString()}))
        << "a date, a date with time (the mask shows the day) and two Null dates";
    EXPECT_GT(PixelsDeTexto(grade->Lista(), 0, data), 20);
    EXPECT_GT(PixelsDeTexto(grade->Lista(), 1, data), 20);
    // A Null date draws nothing, yet the description cell on the same row does.
    EXPECT_EQ(PixelsDeTexto(grade->Lista(), 2, data), 0);
    EXPECT_GT(PixelsDeTexto(grade->Lista(), 2, Col("Descrição")), 20) << "the row itself is painted";
}

TEST_F(Linhas, ReBindNaoRelePassandoDoLimite) {
    Preenche(200000);
    Abre(1);
    ASSERT_EQ(grade->ListCount(), 200000);
    Executa(QStringLiteral("DELETE FROM \"Movimentação do estoque\" WHERE \"Id\" <= 10"));
    grade->ReBind();
    // At 200,000 rows ReBind does not query again: the count and the first Id 1 stay even though
    // ten rows were deleted.
    EXPECT_EQ(grade->ListCount(), 200000) << "200,000 rows or more are not queried again";
    EXPECT_EQ(grade->ValorCelula(0, Col("Id")).toInt(), 1);

    Executa(QStringLiteral("DELETE FROM \"Movimentação do estoque\" WHERE \"Id\" > 100"));
    // The table now holds 100 rows; after 20 more are deleted, ReBind queries again and finds 80.
    grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Movimentação do estoque] ORDER BY Id"), 1, true, {}, {}, -1, 1, false, true);
    Executa(QStringLiteral("DELETE FROM \"Movimentação do estoque\" WHERE \"Id\" <= 20"));
    grade->ReBind();
    EXPECT_EQ(grade->ListCount(), 80) << "a smaller query is";
}

} // namespace
