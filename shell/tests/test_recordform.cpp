// The record-form base and the commands at their edges: the standard Executar codes, the
// originals' comparison, failures inside Executar, saves that must do nothing, the empty
// table, deletes in grid view and of a child grid's rows, and the graph window's save.
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include "ComandosCadastro.h"
#include "ConfereOriginais.h"
#include "VbDate.h"
#include "GErro.h"
#include "GListVLista.h"
#include "JanelaGrafico.h"
#include "SalvamentoTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Error numbers compared below: the one ExConcorrencia reports for a row changed outside the form,
// and the one thrown from the dependent write.
constexpr long kAlteradoPorOutro = 3600;
constexpr long kFalhaNaoEspecificada = -2147467259;

// MesmoValor treats null, a null QString and an empty QString as the same. Text compares by case,
// and numbers by value: 5 and 5.0 match, 0 and null do not. A date equals a date-time only at
// midnight, and VbDate values compare by date, also against a midnight QDateTime.
TEST(ConfereOriginais, NuloTextoVazioNumerosEDatas) {
    const QVariant nulo;
    struct Caso {
        QVariant a, b;
        bool mesmo;
    } casos[] = {
        {nulo, nulo, true},
        {QString(), nulo, true},
        {QStringLiteral(""), QVariant(QMetaType::fromType<QString>()), true},
        {nulo, QStringLiteral("A"), false},
        {QStringLiteral("A"), nulo, false},
        {QStringLiteral("A"), QStringLiteral("A"), true},
        {QStringLiteral("A"), QStringLiteral("a"), false},
        {5, 5.0, true},
        {5, 5.5, false},
        {0, nulo, false},
        {QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(0, 0)), true},
        {QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(10, 0)), false},
        // A date field's value is a VbDate.
        {QVariant::fromValue(VbDate::DeData(QDate(1975, 3, 15))), QVariant::fromValue(VbDate::DeData(QDate(1980, 2, 1))), false},
        {QVariant::fromValue(VbDate::DeData(QDate(1980, 2, 1))), QVariant::fromValue(VbDate::DeData(QDate(1980, 2, 1))), true},
        {QVariant::fromValue(VbDate::DeData(QDate(1975, 3, 15))), QDateTime(QDate(1980, 2, 1), QTime(0, 0)), false},
        {QVariant::fromValue(VbDate::DeData(QDate(1980, 2, 1))), QDateTime(QDate(1980, 2, 1), QTime(0, 0)), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.a.toString().toStdString() + " / " + c.b.toString().toStdString());
        EXPECT_EQ(MesmoValor(c.a, c.b), c.mesmo);
    }
}

using Bordas = SalvamentoTeste;

// Unchanged gives an empty answer. After an outside update the answer splits into origin, number
// and description, and the form then shows the stored value.
TEST_P(Bordas, ConcorrenciaSemMudancaRespondeVazioComMudancaOTriplo) {
    AbreForm();
    EXPECT_EQ(form->Executar(ExConcorrencia), QString());
    Sql("UPDATE \"Clientes\" SET \"Nome do cliente\" = 'OUTRA' WHERE \"Código do cliente\" = '00000901'");
    const RespostaExecutar r = DivideResposta(form->Executar(ExConcorrencia));
    EXPECT_EQ(r.origem, form->windowTitle());
    EXPECT_EQ(r.numero, kAlteradoPorOutro);
    EXPECT_EQ(r.descricao, CarregaResString(122));
    EXPECT_EQ(form->Texto(1)->text(), "OUTRA");
    EXPECT_EQ(form->Executar(ExConcorrencia), QString()) << "the stored value became the original";
}

TEST_P(Bordas, MostrarSemRegistroLimpaOsCampos) {
    // A filter no row matches, so Carrega leaves no current record; a value set before
    // ExMostraRegistro is cleared from the field.
    form = new FormCadastroTeste(*banco);
    form->SetVgFiltroInicial(QStringLiteral("[Código do cliente] = 'NENHUM'"));
    form->Carrega();
    form->Campo(1)->SetValue(QStringLiteral("RESTO"));
    EXPECT_EQ(form->Executar(ExMostraRegistro), QString());
    EXPECT_EQ(form->Texto(1)->text(), QString());
}

TEST_P(Bordas, RepositionDuranteACargaNaoMudaNada) {
    AbreForm();
    Sql("UPDATE \"Clientes\" SET \"Nome do cliente\" = 'OUTRA' WHERE \"Código do cliente\" = '00000901'");
    const int antes = form->chamadas.value(ExMostraRegistro);
    // While the first-load flag is on, Reposition neither calls ExMostraRegistro nor shows the
    // outside update; with the flag off, the new name appears.
    form->SetVgPriVez(kVerdadeiro);
    form->Reposition(true, true);
    EXPECT_EQ(form->chamadas.value(ExMostraRegistro), antes);
    EXPECT_EQ(form->Texto(1)->text(), "ANA");
    form->SetVgPriVez(kFalso);
    form->Reposition();
    EXPECT_EQ(form->Texto(1)->text(), "OUTRA");
}

TEST_P(Bordas, CancelarSemChaveReservadaNadaDevolve) {
    AbreForm();
    // The record services are removed during the insert, so no key is reserved, and are restored
    // before cancelling. The reservations table must stay empty and the form return to viewing.
    ServicosCadastro* antes = DefineCadastro(nullptr);
    IncluiRegistro(form);
    DefineCadastro(antes);
    Digita(1, "SEM CHAVE");
    CancelaAlteracoes(form);
    EXPECT_EQ(Coluna("SELECT count(*) FROM \"Reservas teste\"").value(0), "0");
    EXPECT_EQ(form->vgSituacao(), SitVendo);
}

// No failure inside Executar is ignored: a provider's unspecified error in the dependent
// write rolls the save back.
TEST_P(Bordas, FalhaNaoEspecificadaNoExecutarDesfazOSalvamento) {
    AbreForm();
    // Throwing from the dependent-rows step: SalvaDados reports the number once and keeps the form
    // editing. Neither the name change nor any dependent row is stored.
    form->aoExecutar = [](int codigo) {
        if (codigo == ExGeraDependentes)
            throw GErro(kFalhaNaoEspecificada, QStringLiteral("Provedor"), QStringLiteral("falha"));
    };
    Digita(1, "ANA CLARA");
    SalvaDados(form, coluna);
    EXPECT_EQ(erros, QList<long>{kFalhaNaoEspecificada});
    EXPECT_EQ(form->vgSituacao(), SitAlterando);
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA");
    EXPECT_EQ(Dependentes(), QStringList());
}

TEST_P(Bordas, SalvarDuranteALinhaDeUmaGradeFilhaSoSalvaAGrade) {
    AbreForm();
    // In the child-grid row state, SalvaDados neither validates nor opens a transaction, and the
    // state is kept.
    form->SetVgSituacao(SitGradeAlterando);
    SalvaDados(form, coluna);
    EXPECT_EQ(form->chamadas.value(ExValida), 0);
    EXPECT_EQ(form->vgSituacao(), SitGradeAlterando);
    EXPECT_EQ(banco->TransactionCount(), 0);
}

TEST_P(Bordas, NovoRegistroNumaTabelaVaziaQueFalhaAntesDoUpdateFicaSemLinhaAtual) {
    Sql("DELETE FROM \"Clientes\"");
    AbreForm();
    // On an empty table the insert fails before the update with 3022. No rows are left, the
    // recordset sits at BOF or EOF, and the form is still inserting.
    form->aoExecutar = [](int codigo) {
        if (codigo == ExAntesUpdate) throw GErro(3022, QStringLiteral("Teste"), QStringLiteral("recusado"));
    };
    IncluiRegistro(form);
    Digita(1, "PRIMEIRO");
    SalvaDados(form, coluna);
    EXPECT_EQ(erros, QList<long>{3022});
    GRecordSet* tb = form->vgTb();
    EXPECT_EQ(tb->RecordCount(), 0);
    EXPECT_TRUE(tb->Bof() || tb->Eof());
    EXPECT_EQ(form->vgSituacao(), SitIncluindo);
}

TEST_P(Bordas, ExclusaoEmGradeNaoPerguntaEConfirmaAntesDeResponder) {
    AbreForm();
    form->SetVgEmBrowse(true);
    // resposta is set to no so that any question would refuse. Yet in grid view the delete
    // succeeds with no box shown, the row is gone and no transaction is left open.
    resposta = RESPOSTA_NAO;
    EXPECT_TRUE(ExcluiRegistro(form));
    EXPECT_TRUE(caixas.isEmpty()) << "the grid has already asked";
    EXPECT_EQ(Cliente("Nome do cliente"), QString());
    EXPECT_EQ(banco->TransactionCount(), 0);
}

TEST_P(Bordas, ExclusaoComFocoNaGradeFilhaExcluiAsLinhasSelecionadas) {
    Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\") VALUES (?, ?)",
        {"00000901", "ABC1234"});
    AbreForm();
    GListV* grade = form->veiculos;
    grade->SetAllowDelete(true);
    // The child grid's question is answered yes. Row 0 is selected and the grid focused, and
    // events are processed so the focus arrives before ExcluiRegistro.
    grade->Pergunta = [](const QString&) { return true; };
    ASSERT_EQ(grade->RecordSet() ? grade->RecordSet()->RecordCount() : 0, 1);
    grade->SelecionaItem(0);
    grade->Lista()->DefineSelectedRows(QStringLiteral("|0|"));
    grade->setFocus();
    QApplication::processEvents();
    ASSERT_GT(grade->SelectedRowsCount(), 0);
    // False because the record itself is not deleted.
    EXPECT_FALSE(ExcluiRegistro(form));
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA") << "the record stays";
    EXPECT_EQ(Coluna("SELECT count(*) FROM \"Veiculos do cliente\"").value(0), "0")
        << "its selected row goes";
}

// Entering a child grid while the record is being edited saves the record first.
TEST_P(Bordas, FocoNaGradeFilhaSalvaORegistroEmEdicao) {
    AbreForm();
    // The form is made the active window so the grid's focus change is delivered; processing
    // events lets it arrive, and the edit is then saved.
    QApplication::setActiveWindow(form);
    Digita(1, "ANA VITORIA");
    ASSERT_EQ(form->vgSituacao(), SitAlterando);
    form->veiculos->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Cliente("Nome do cliente"), "ANA VITORIA");
}

// Only SQLite is run for these cases.
INSTANTIATE_TEST_SUITE_P(Motores, Bordas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// A graph window that draws a fixed chart: a red bar on white.
class GraficoTeste : public QWidget, public FormContract, public JanelaGrafico {
public:
    // Type and characteristic mark the widget as a graph window. gra returns the object itself,
    // cast from const because the override is const.
    int vgTipo() const override { return TipoGrafico; }
    int vgCaracteristica() const override { return CaracGrafico; }
    JanelaGrafico* gra() const override { return const_cast<GraficoTeste*>(this); }
    bool GravaArquivo(const QString& arquivo, Formato formato) override {
        // Only BMP is written, as a 100 by 80 image of the chart; any other format returns false.
        if (formato != Bmp) return false;
        QImage imagem(100, 80, QImage::Format_RGB32);
        QPainter p(&imagem);
        Desenha(p, QRectF(0, 0, 100, 80));
        p.end();
        return imagem.save(arquivo, "BMP");
    }
    // White fill, then a centred red rectangle half the size. On 100 by 80 it spans 25 to 75
    // across and 20 to 60 down, so pixel 50,40 is red and pixel 2,2 white.
    void Desenha(QPainter& p, const QRectF& r) override {
        p.fillRect(r, Qt::white);
        p.fillRect(QRectF(r.left() + r.width() / 4, r.top() + r.height() / 4, r.width() / 2, r.height() / 2),
                   Qt::red);
    }
};

TEST(GraficoSalva, SalvarUmGraficoGravaOArquivoEscolhidoECancelarNadaGrava) {
    CasaTemporaria casa;
    AbreArquivoRecursos();
    GraficoTeste grafico;
    const QString arquivo = casa.Arquivo(QStringLiteral("grafico.bmp"));
    // Queues the answer before SalvaDados opens its modal file dialog: an empty name rejects it,
    // and any other name selects that file and accepts. accept is called through QDialog because
    // QFileDialog's override is protected.
    const auto responde = [](const QString& nome) {
        QTimer::singleShot(0, [nome] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            if (nome.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(nome);
            static_cast<QDialog*>(d)->accept();
        });
    };
    short coluna = 0;
    // The cancelled dialog must leave no file behind.
    responde(QString());
    SalvaDados(&grafico, coluna);
    EXPECT_FALSE(QFile::exists(arquivo));

    responde(arquivo);
    SalvaDados(&grafico, coluna);
    const QImage lida(arquivo);
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.pixelColor(50, 40), QColor(Qt::red));
    EXPECT_EQ(lida.pixelColor(2, 2), QColor(Qt::white));
    FechaArquivoRecursos();
}

} // namespace
