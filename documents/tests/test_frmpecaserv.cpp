// The parts and services form in the real main window: the initial-stock movement and the
// recomputed balance, the fields a part and a service allow, price and margin, the questions
// on leaving an empty field, both grids, the photo, and the delete of a part in use.
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QTemporaryDir>

#include "Abridores.h"
#include "GCpMM.h"
#include "GListV.h"
#include "JanelaEstoque.h"
#include "frmPecaserv.h"

namespace zorv::teste {

namespace {

using P = frmPecaserv;

// Fixture over JanelaEstoque whose helpers open the form, type and save a part, and read the stock
// movements back as pipe-joined rows, so that one string comparison checks every column.
class FormPecas : public JanelaEstoque {
protected:
    // EXPECT_NE only records a failure and does not stop the test, so callers get nullptr back if
    // the form did not open.
    P* AbrePecas() {
        P* f = Abre<P>("Menu_309(7)");
        EXPECT_NE(f, nullptr);
        return f;
    }
    // A new part typed and saved; answers its code.
    QString NovaPeca(P* f, const QString& tipo, const QString& descricao, const QString& inicial) {
        // The code is read before Salva, while the new record is still open in the form.
        IncluiRegistro(f);
        // An empty tipo leaves the type as the insert set it, which the first test shows to be
        // "PEÇA".
        if (!tipo.isEmpty()) Digita(f->txtCampoTab(P::CampoTipo), tipo);
        Digita(f->txtCampoTab(P::CampoDescricao), descricao);
        // An empty inicial types nothing, so the part is saved without initial stock and gets no
        // movement.
        if (!inicial.isEmpty()) Digita(f->txtCampoTab(P::CampoInicial), inicial);
        const QString codigo = f->txtCampoTab(P::CampoCodigo)->Text();
        // When the save fails, the collected message boxes are printed to show why.
        EXPECT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
        return codigo;
    }
    // Each movement as "Id|Cod~lan|type|description|quantity|day", in Id order; substr keeps only
    // the first ten characters of Data, so the time of day never enters the comparison.
    QStringList Movimentos() {
        return Coluna("SELECT CAST(\"Id\" AS TEXT) || '|' || \"Cod~lan\" || '|' || \"Tipo movimento\" || '|' || "
                      "\"Descrição\" || '|' || CAST(\"Quantidade\" AS TEXT) || '|' || substr(\"Data\", 1, 10) "
                      "FROM \"Movimentação do estoque\" ORDER BY \"Id\"");
    }
    // Builds the Cod~lan expected on a part's initial movement by zero-padding its Int~lan to 8
    // decimal digits inside the fixed pattern, e.g. Int~lan 12 gives "308-00000012-001-000"; a
    // code with no row yields value(0) empty, toInt 0 and "308-00000000-001-000".
    QString Chave(const QString& codigo) {
        return QStringLiteral("308-%1-001-000")
            .arg(Coluna("SELECT \"Int~lan\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?", {codigo})
                     .value(0)
                     .toInt(),
                 8, 10, QLatin1Char('0'));
    }
};

TEST_P(FormPecas, ANewPartGetsItsInitialMovementAndALaterSaveRewritesItWithThatDay) {
    P* f = AbrePecas();
    const QString codigo = NovaPeca(f, QString(), "FILTRO DE OLEO", "5");
    EXPECT_EQ(f->txtCampoTab(P::CampoTipo)->Text(), "PEÇA") << "a new record starts as a part";
    const QString chave = Chave(codigo);
    const QStringList primeiro = Movimentos();
    ASSERT_EQ(primeiro.size(), 1);
    // endsWith skips the leading Id column, whose value the test does not fix.
    EXPECT_TRUE(primeiro[0].endsWith(chave + "|ENTRADA|ESTOQUE INICIAL|5|2013-05-31")) << primeiro[0].toStdString();
    EXPECT_EQ(Numero("SELECT \"Estoque atual\" FROM \"Peças ou serviços\""), 5);
    // Other documents moved the stock meanwhile; the next save, a day on, recomputes the
    // balance and rewrites the same movement.
    Sql("UPDATE \"Peças ou serviços\" SET \"Entradas\" = 3, \"Saídas\" = 1");
    // One day later on the fixed clock, so the rewritten movement has to carry the new day.
    relogioFixo.Avanca(24 * 3600);
    // Reloads the current record and then switches the form to editing, before a field is changed.
    f->Reposition(true);
    f->LigaDesligaAlterar();
    Digita(f->txtCampoTab(P::CampoReferencia), "ABC");
    ASSERT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    // Same Id as the first read, new day: the save rewrites the one movement in place instead of
    // adding a second.
    EXPECT_EQ(Movimentos(), QStringList{primeiro[0].section('|', 0, 0) + '|' + chave + "|ENTRADA|ESTOQUE INICIAL|5|2013-06-01"});
    EXPECT_EQ(Numero("SELECT \"Estoque atual\" FROM \"Peças ou serviços\""), 7);
    // A part without initial stock has no movement; its balance is recomputed all the same.
    NovaPeca(f, QString(), "PASTILHA", QString());
    // The second part has no initial stock, so the count stays at one.
    EXPECT_EQ(Movimentos().size(), 1);
}

TEST_P(FormPecas, TheInitialStockIsOpenOnlyWhileInsertingAndTheTypeSwitchesThePartOnlyFields) {
    P* f = AbrePecas();
    IncluiRegistro(f);
    EXPECT_TRUE(f->txtCampoTab(P::CampoInicial)->Enabled());
    EXPECT_FALSE(f->txtCampoTab(P::CampoInicial)->Locked());
    Digita(f->txtCampoTab(P::CampoDescricao), "VELA");
    Digita(f->txtCampoTab(P::CampoCusto), "8");
    ASSERT_TRUE(Salva(f));
    f->LigaDesligaAlterar();
    EXPECT_FALSE(f->txtCampoTab(P::CampoInicial)->Enabled()) << "an existing part's initial stock stays";
    EXPECT_TRUE(f->txtCampoTab(P::CampoEntradas)->Locked());
    EXPECT_TRUE(f->txtCampoTab(P::CampoCusto)->Enabled());
    // Clears the type, sets it, then moves the focus away and processes events so that the form's
    // on-leave handling runs.
    const auto escolheTipo = [&](const QString& tipo) {
        Digita(f->txtCampoTab(P::CampoTipo), QString());
        f->txtCampoTab(P::CampoTipo)->SetValue(tipo);
        f->txtCampoTab(P::CampoReferencia)->CtPriWidget()->setFocus();
        QApplication::processEvents();
    };
    escolheTipo("SERVIÇO");
    // The enumerators are cast to int so one initializer list can hold them.
    for (int i : {int(P::CampoBarras), int(P::CampoCusto), int(P::CampoMargem)})
        EXPECT_FALSE(f->txtCampoTab(i)->Enabled()) << i;
    EXPECT_FALSE(f->FrameEstoque()->isEnabled());
    // The cost typed before the switch to service is still there.
    EXPECT_EQ(f->txtCampoTab(P::CampoCusto)->Value().toDouble(), 8) << "disabled, not cleared";
    escolheTipo("PEÇA");
    EXPECT_TRUE(f->txtCampoTab(P::CampoCusto)->Enabled());
    EXPECT_TRUE(f->FrameEstoque()->isEnabled());
}

TEST_P(FormPecas, PriceAndMarginFollowEachOtherOnLeavingAField) {
    P* f = AbrePecas();
    IncluiRegistro(f);
    const auto sai = [&](int campo, const QString& texto) {
        Digita(f->txtCampoTab(campo), texto);
        f->txtCampoTab(P::CampoReferencia)->CtPriWidget()->setFocus();
        QApplication::processEvents();
    };
    // Cost 10 and sale 13 give the margin (13 − 10) / 10 = 30 %.
    sai(P::CampoCusto, "10");
    sai(P::CampoVenda, "13");
    EXPECT_EQ(f->txtCampoTab(P::CampoMargem)->Value().toDouble(), 30);
    // Cost 8 and margin 25 give the sale price 8 × 1.25 = 10.
    sai(P::CampoCusto, "8");
    sai(P::CampoMargem, "25");
    EXPECT_EQ(f->txtCampoTab(P::CampoVenda)->Value().toDouble(), 10);
    // With cost 0 a new sale price cannot yield a margin, so the 25 from before stays.
    sai(P::CampoCusto, "0");
    sai(P::CampoVenda, "13");
    EXPECT_EQ(f->txtCampoTab(P::CampoMargem)->Value().toDouble(), 25) << "no cost: the margin stays";
    sai(P::CampoMargem, "30");
    EXPECT_EQ(f->txtCampoTab(P::CampoVenda)->Value().toDouble(), 0) << "no cost: the sale price is 0";
}

TEST_P(FormPecas, LeavingAnEmptyDescriptionAsksAndNoKeepsTheFocus) {
    P* f = AbrePecas();
    IncluiRegistro(f);
    // Answering "no" to the question must keep the focus in the description field.
    resposta = RESPOSTA_NAO;
    // Focus enters and then leaves the empty description; the events are processed each time so
    // the leave handler runs.
    f->txtCampoTab(P::CampoDescricao)->CtPriWidget()->setFocus();
    QApplication::processEvents();
    f->txtCampoTab(P::CampoReferencia)->CtPriWidget()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains("Descrição não pode ser vazio!\n\n" + CarregaResString(82))) << caixas[0].toStdString();
    // Each recorded box begins with its flags as a number, so startsWith checks the buttons and
    // the icon that were used.
    EXPECT_TRUE(caixas[0].startsWith(QString::number(CAIXA_SIM_NAO | CAIXA_PARE | CAIXA_SEGUNDO_PADRAO)));
    EXPECT_EQ(QApplication::focusWidget(), f->txtCampoTab(P::CampoDescricao)->CtPriWidget());
    // The save refuses the empty description with the same text.
    caixas.clear();
    // The answer is changed so the refusal below comes from the save itself and not from a "no".
    resposta = RESPOSTA_OK;
    EXPECT_FALSE(Salva(f));
    ASSERT_FALSE(caixas.isEmpty());
    EXPECT_TRUE(caixas.join('\n').contains("Descrição não pode ser vazio!")) << caixas.join('\n').toStdString();
}

TEST_P(FormPecas, TheVehiclesGridTakesNewRowsOnlyForAPartWithTheRightAndTheMovementsGridIsReadOnly) {
    InserePeca("00000001", "PEÇA", 0, 0, 0);
    InserePeca("00000002", "SERVIÇO", 0, 0, 0);
    Sql("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Código da peça\", \"Tipo movimento\", \"Quantidade\") "
        "VALUES (1, '00000001', 'ENTRADA', 1), (2, '00000001', 'SAÍDA', 1)");
    // Two sets of rights, one with 4 and one without, with 8 and 16 in both.
    for (const int direitos : {4 | 8 | 16, 8 | 16}) {
        SCOPED_TRACE(direitos);
        // Set before each open of the form.
        cadastro->direitos = direitos;
        P* f = AbrePecas();
        GListV* veiculos = f->Grid().value(0);
        GListV* movimentos = f->Grid().value(1);
        // The first record is the part and the last the service, as the messages below state.
        f->vgTb()->MoveFirst();
        f->Reposition(true);
        EXPECT_EQ(veiculos->AllowInsert(), direitos == (4 | 8 | 16)) << "a part";
        f->vgTb()->MoveLast();
        f->Reposition(true);
        EXPECT_FALSE(veiculos->AllowInsert()) << "a service";
        EXPECT_FALSE(movimentos->AllowInsert() || movimentos->AllowEdit() || movimentos->AllowDelete());
        // Closing the frame and flushing deferred deletes destroys this form before the next pass
        // opens another.
        Abridores::Moldura(f)->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(FormPecas, TheMovementsAreColouredByTheirType) {
    InserePeca("00000001", "PEÇA", 0, 0, 0);
    Sql("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Código da peça\", \"Tipo movimento\", \"Quantidade\") "
        "VALUES (1, '00000001', 'ENTRADA', 1), (2, '00000001', 'SAÍDA', 1), (3, '00000001', 'OUTRO', 1)");
    P* f = AbrePecas();
    GListV* movimentos = f->Grid().value(1);
    // Gives -1 when there is no record set, so the assertion fails instead of dereferencing null.
    ASSERT_EQ(movimentos->RecordSet() ? movimentos->RecordSet()->RecordCount() : -1, 3);
    QList<quint32> fundos;
    // The grid numbers its rows from 1, as it asks for their colours.
    for (int linha = 1; linha <= 3; ++linha) {
        CoresCelula cores;
        // Preset to 1, so a row whose colour is left untouched reads as 1, which the "OUTRO" row
        // expects.
        cores.Fundo = 1;
        movimentos->Listener()->GetColor(*movimentos, linha, 0, cores);
        fundos << cores.Fundo;
    }
    EXPECT_EQ(fundos, (QList<quint32>{P::kCorEntrada, P::kCorSaida, 1}));
}

TEST_P(FormPecas, ASmallPictureStoredInFotoReadsBackByteForByte) {
    P* f = AbrePecas();
    IncluiRegistro(f);
    Digita(f->txtCampoTab(P::CampoDescricao), "RODA");
    // The directory and both files are removed when it goes out of scope.
    QTemporaryDir dir;
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    const QString arquivo = dir.filePath("roda.png");
    ASSERT_TRUE(img.save(arquivo));
    // Loads the file into the photo before the save; after the save the stored picture is shown
    // and exported, and the bytes must equal the file's.
    f->Foto()->DisplayMidia(arquivo);
    ASSERT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    f->Foto()->ShowMedia();
    const QString exportado = dir.filePath("exportado");
    ASSERT_TRUE(f->Foto()->ExportMedia(exportado));
    EXPECT_EQ(LeBytes(exportado), LeBytes(arquivo));
}

TEST_P(FormPecas, APartInUseStaysAndAnUnusedOneGoesWithItsInitialMovementAndItsVehicles) {
    P* f = AbrePecas();
    const QString codigo = NovaPeca(f, QString(), "CORREIA", "2");
    // A vehicle row and a standalone exit both reference the new part; the exit is what makes the
    // part in use.
    Sql("INSERT INTO \"Veículos que utilizam a peça\" (\"Código da peça\", \"Modelo\", \"Ano incial\", \"Ano final\") "
        "VALUES (?, 'GOL', 2000, 2010)",
        {codigo});
    Sql("INSERT INTO \"Saídas avulsas\" (\"Id\", \"Código da peça\", \"Quantidade\") VALUES (1, ?, 1)", {codigo});
    // "Yes" confirms the delete question, so the refusal comes from the in-use check.
    resposta = RESPOSTA_SIM;
    EXPECT_FALSE(ExcluiRegistro(f));
    EXPECT_TRUE(textosErro.join('\n').contains(CarregaResString(P::kEmUso))) << textosErro.join('\n').toStdString();
    EXPECT_EQ(Movimentos().size(), 1);
    EXPECT_EQ(Coluna("SELECT count(*) FROM \"Peças ou serviços\""), QStringList{"1"});
    // Once the exit is gone the delete succeeds and takes the initial movement and the vehicle
    // rows with it.
    Sql("DELETE FROM \"Saídas avulsas\"");
    EXPECT_TRUE(ExcluiRegistro(f));
    EXPECT_TRUE(Movimentos().isEmpty());
    EXPECT_EQ(Coluna("SELECT count(*) FROM \"Veículos que utilizam a peça\""), QStringList{"0"});
}

// Only SQLite is instantiated here, with names from NomeMotorTeste.
INSTANTIATE_TEST_SUITE_P(SQLite, FormPecas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace

} // namespace zorv::teste
