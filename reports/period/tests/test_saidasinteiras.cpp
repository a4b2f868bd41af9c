// Outputs that lose nothing, one case per report window, each on a database of its own with
// the data it lists. Every document and listing exported as "Texto (ASCII)" keeps whole every
// caption and text that its graphic output prints: the element stream of a run to the printer
// (a PDF) gives the texts, pdftotext tells which of them the PDF shows whole, and each of
// those is in the text file and in the pages of the "Texto" print type. And every amount of the financial and
// period listings, at the largest value its column holds, prints whole and apart from its neighbours;
// and every date, time, telephone and amount column holds its widest value whole in each output;
// with one row of large amounts among small ones every figure keeps its column, every line the
// page's rule.
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

#include "BancoFormTeste.h"
#include "DocumentosTeste.h"
#include "EstadoExportacao.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GTable.h"
#include "GTables.h"
#include "ImprimeTexto.h"
#include "Janelas.h"
#include "LiteralSQL.h"
#include "MedidorTexto.h"
#include "Numeros.h"
#include "RawPrintSink.h"
#include "Recursos.h"
#include "RelatorioFormTeste.h"
#include "RelatorioPeriodo.h"
#include "RelatoriosFinanceirosTeste.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "TextoPdf.h"
#include "Textos.h"
#include "TipoColuna.h"
#include "VbDate.h"
#include "Win1252.h"
#include "frmPreview.h"
#include "frmRel00313.h"
#include "frmRel00607.h"
#include "frmRel00614.h"
#include "frmRel00618.h"
#include "frmRel00622.h"
#include "frmRel00623.h"
#include "frmRel00629.h"
#include "frmRel00639.h"
#include "frmRelcp1.h"
#include "frmRelcp2.h"
#include "frmRelcp3.h"
#include "frmRelcp4.h"
#include "frmRelcr1.h"
#include "frmRelcr2.h"
#include "frmRelcr3.h"
#include "frmRelcr4.h"
#include "frmRelcr5.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

void Sql(GDataBase& b, const QString& sql, const QVariantList& v = {}) {
    SqlNativo(b, sql, v);
}

QString DataHora(int a, int m, int d) {
    return VbDate::DeData(QDate(a, m, d)).TextoDataHora();
}

// What the period listings list: orders, incoming invoices and order items of February 2026.
void PreenchePeriodo(GDataBase& b) {
    Sql(b, QStringLiteral("DELETE FROM \"Parâmetros\""));
    Sql(b, QStringLiteral(
               "INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Nome fantasia\", \"Controlar estoque\") "
               "VALUES ('OFICINA TESTE LTDA', 'AUTO CENTER TESTE', 0)"));
    const QString ordem =
        QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Data entrada\", \"Placa ou "
                       "chassi\", \"Km atual\", "
                       "\"Código do cliente\", \"Nome do cliente\", \"Valor total peças\", \"Valor total\", "
                       "\"Valor total liq\", "
                       "\"Desc por perc\", \"Desconto\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Sql(b, ordem,
        {QStringLiteral("00000001"), DataHora(2026, 2, 3), QStringLiteral("ABC1234"), 123456,
         QStringLiteral("00000001"), QStringLiteral("JOSE"), 100, 150, 135, -1, 10});
    Sql(b, ordem,
        {QStringLiteral("00000002"), DataHora(2026, 2, 15), QStringLiteral("XYZ9876"), 80000,
         QStringLiteral("00000002"), QStringLiteral("MARIA"), 40, 100, 95, 0, 5});
    Sql(b,
        QStringLiteral("INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\", "
                       "\"Nº da nota\", "
                       "\"Nome fantasia/nome\", \"Data\", \"Total dos produtos\", \"Total desconto\", "
                       "\"Total da nota\") "
                       "VALUES ('00000001', '0000007', 'NF0001', 'DISTRIBUIDORA', ?, 100, 10, 90)"),
        {DataHora(2026, 2, 10)});
    const QString peca = QStringLiteral(
        "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Grupo\") VALUES (?, ?, ?)");
    Sql(b, peca, {QStringLiteral("00000001"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("FILTROS")});
    Sql(b, peca, {QStringLiteral("00000002"), QStringLiteral("PASTILHA"), QStringLiteral("FREIOS")});
    const QString item =
        QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", "
                       "\"Descrição\", \"Quantidade\", "
                       "\"Subtotal\", \"Data entrada\") VALUES ('00000001', ?, ?, ?, ?, ?, ?)");
    Sql(b, item, {1, QStringLiteral("00000001"), QStringLiteral("FILTRO A"), 2, 20, DataHora(2026, 2, 3)});
    Sql(b, item, {2, QStringLiteral("00000002"), QStringLiteral("PASTILHA X"), 4, 40, DataHora(2026, 2, 3)});
}

void PreencheFinanceiro(GDataBase& b) {
    PreenchePagaveis(b);
    PreencheReceber(b);
}

// A click as the pointer gives it: an option on its mark, a button or a box in its middle.
void Clica(QWidget* w) {
    const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
}

// Runs of blanks as one: justified lines are widened with blanks in either output.
QString UmBrancoSo(QString texto) {
    static const QRegularExpression kBrancos(QStringLiteral(" {2,}"));
    return texto.replace(kBrancos, QStringLiteral(" "));
}

struct Caso {
    const char* nome;
    void (*prepara)(GDataBase&);
    std::function<std::unique_ptr<ReportForm>()> cria;
};

template <typename R> std::function<std::unique_ptr<ReportForm>()> Documento(const QString& condicao) {
    return [condicao] {
        auto r = std::make_unique<R>();
        r->vgFiltraSoUm = condicao;
        return std::unique_ptr<ReportForm>(std::move(r));
    };
}

template <typename R> std::function<std::unique_ptr<ReportForm>()> Periodo() {
    return [] {
        auto r = std::make_unique<R>();
        r->CampoData(RelatorioPeriodo::CpInicial)->SetText(QStringLiteral("01/02/2026"));
        r->CampoData(RelatorioPeriodo::CpFinal)->SetText(QStringLiteral("28/02/2026"));
        return std::unique_ptr<ReportForm>(std::move(r));
    };
}

template <typename R>
std::function<std::unique_ptr<ReportForm>()> Financeiro(QList<QPair<int, QVariant>> campos) {
    return [campos] {
        auto r = std::make_unique<R>();
        for (const auto& [indice, valor] : campos)
            r->Campo(indice)->controlador->SetValue(valor);
        return std::unique_ptr<ReportForm>(std::move(r));
    };
}

// Eleven-digit telephones wherever a report prints one: the company's and the customers'.
void FonesDeOnzeDigitos(GDataBase& b) {
    Sql(b, QStringLiteral("UPDATE \"Parâmetros\" SET \"Fone\" = '11933334444'"));
    Sql(b, QStringLiteral("UPDATE \"Clientes\" SET \"Fone\" = '19988887777', \"Celular\" = '19977776666'"));
}
const QStringList kFones = {QStringLiteral("11933334444"), QStringLiteral("19988887777"),
                            QStringLiteral("19977776666")};

// The four documents over the documents fixture, its telephones of eleven digits.
std::vector<Caso> DocumentosDoFixture() {
    const auto prepara = [](GDataBase& b) {
        PreencheDocumentos(b);
        FonesDeOnzeDigitos(b);
    };
    return {
        {"ordem de serviço", prepara, Documento<frmRel00313>(QStringLiteral("[Código da os] = '00000001'"))},
        {"ordem de serviço em duas vias", prepara,
         Documento<frmRel00639>(QStringLiteral("[Código da os] = '00000001'"))},
        {"orçamento", prepara, Documento<frmRel00618>(QStringLiteral("[Código do orçamento] = '00000001'"))},
        {"tabela de preço", prepara, Documento<frmRel00629>(QString())},
    };
}

// Checks the lines of a page against the texts the run drew, within the page's columns.
using ConfereLinhas = std::function<void(const QStringList& linhas, const QStringList& textos, int colunas)>;

class TextoInteiro : public BancoFormTeste {
protected:
    // A database of its own for each case: the fixtures share codes.
    void BaseNova(const std::function<void(GDataBase&)>& prepara) {
        sessao().g_parametros.reset();
        BancoFormTeste::TearDown();
        QFile::remove(casa.Dir() + QStringLiteral("DADOS.db"));
        BancoFormTeste::SetUp();
        ctx().g_sep_decimal = QStringLiteral(",");
        prepara(*banco);
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
    }
    void TearDown() override {
        // A test that stopped at a failed check leaves no observer over its own locals.
        MotorRelatorio().DefineObservador(nullptr);
        sessao().g_parametros.reset();
        BancoFormTeste::TearDown();
    }

    void CadaPaginaLonga(const ConfereLinhas& confere);

    RelogioFixo hoje{QDateTime(QDate(2026, 3, 20), QTime(9, 30))};
    QString pdf = casa.Dir() + QStringLiteral("grafico.pdf");
};

// Every document and listing over the fixtures that fill what it lists.
std::vector<Caso> TodosOsRelatorios() {
    const QVariant todos = QStringLiteral("TODOS");
    const Caso listagens[] = {
        {"OS realizadas por período", PreenchePeriodo, Periodo<frmRel00607>()},
        {"entradas por período", PreenchePeriodo, Periodo<frmRel00614>()},
        {"movimento de vendas", PreenchePeriodo, Periodo<frmRel00622>()},
        {"movimento de vendas p/grupo", PreenchePeriodo, Periodo<frmRel00623>()},
        {"a pagar por vencimento", PreencheFinanceiro,
         Financeiro<frmRelcp1>({{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}})},
        {"a pagar por fornecedor", PreencheFinanceiro,
         Financeiro<frmRelcp2>({{5, FinanceirosTeste::kAlfa}, {6, todos}, {7, FinanceirosTeste::kZeta}})},
        {"contas pagas", PreencheFinanceiro, Financeiro<frmRelcp3>({{5, Data(3, 1)}, {6, Data(3, 31)}})},
        {"a pagar atrasadas", PreencheFinanceiro, Financeiro<frmRelcp4>({})},
        {"a receber por vencimento", PreencheFinanceiro,
         Financeiro<frmRelcr1>({{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}})},
        {"a receber por emissão", PreencheFinanceiro,
         Financeiro<frmRelcr2>({{5, Data(1, 1)}, {6, Data(3, 31)}, {7, todos}})},
        {"a receber por cliente", PreencheFinanceiro,
         Financeiro<frmRelcr3>({{6, todos}, {5, ReceberTeste::kJoao}, {7, ReceberTeste::kZelia}})},
        {"a receber em folha", PreencheFinanceiro, Financeiro<frmRelcr4>({{5, todos}})},
        {"recebidas", PreencheFinanceiro, Financeiro<frmRelcr5>({{5, Data(2, 1)}, {6, Data(3, 31)}})},
    };
    std::vector<Caso> casos = DocumentosDoFixture();
    casos.insert(casos.end(), std::begin(listagens), std::end(listagens));
    return casos;
}

// Each column of the program's tables (those of its own records).
void ParaCadaColuna(GDataBase& b, const std::function<void(const GTable&, const GColumn&)>& f) {
    for (const GTable* t : b.Tables())
        if (!t->Name().contains(u'~'))
            for (int i = 1; i <= t->Columns().Count(); ++i)
                f(*t, *t->Columns().Item(i));
}

// The texts of every memo of the database, each run of blanks and line ends as one blank.
QStringList TextosDeMemos(GDataBase& b) {
    QStringList r;
    ParaCadaColuna(b, [&](const GTable& t, const GColumn& c) {
        if (c.ColumnType() != TIPO_MEMO) return;
        auto rs = b.OpenRecordSet(QStringLiteral("SELECT [%1] FROM [%2]").arg(c.Name(), t.Name()));
        for (; !rs->Eof(); rs->MoveNext())
            if (const QString m = rs->FieldValue(c.Name()).toString().simplified(); !m.isEmpty()) r << m;
    });
    return r;
}

TEST_P(TextoInteiro, CadaTextoImpressoEstaInteiroNoArquivoTexto) {
    const std::vector<Caso> casos = TodosOsRelatorios();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BaseNova(c.prepara);
        std::unique_ptr<ReportForm> f = c.cria();
        // The graphic run to the printer, and what it prints.
        QStringList textos;
        MotorRelatorio().DefineObservador([&](const ElementoRecebido& e) {
            // Text in the paper's colour is seen on no page.
            if (e.procura || e.valor.typeId() != QMetaType::QString ||
                e.atributos.contains(QLatin1String("C=&HFFFFFF&"), Qt::CaseInsensitive))
                return;
            const QString t = e.valor.toString().simplified();
            if (!t.isEmpty() && !textos.contains(t)) textos << t;
        });
        QFile::remove(pdf);
        f->opcFrame1Cp[0]->click();
        f->opcFrame0Cp[DestImpressora]->click();
        f->opcFrame3Cp[0]->click();
        f->botOk_Click();
        MotorRelatorio().DefineObservador(nullptr);
        const QString impresso = UmBrancoSo(PaginasDoPdf(pdf).join(u'\f'));
        ASSERT_FALSE(impresso.isEmpty()) << caixas.join(u'\n').toStdString();
        // The same report as a text file.
        const QString texto = UmBrancoSo(DeWin1252(
            ExportaRelatorio(*f, casa.Dir() + QStringLiteral("texto.txt"), QStringLiteral("Texto (ASCII)"))));
        ASSERT_FALSE(texto.isEmpty());
        // And in the "Texto" print type, to the raw text printer (a file here).
        const QString prn = casa.Dir() + QStringLiteral("texto.prn");
        QFile::remove(prn);
        MotorRelatorio().DefineImpressoraTexto([prn] { return RawPrintSink::Arquivo(prn); });
        f->opcFrame0Cp[DestImpressora]->click();
        f->opcFrame3Cp[1]->click();
        f->botOk_Click();
        f->opcFrame3Cp[0]->click();
        MotorRelatorio().DefineImpressoraTexto(nullptr);
        QFile arquivoPrn(prn);
        ASSERT_TRUE(arquivoPrn.open(QIODevice::ReadOnly));
        const QString impressoTexto = UmBrancoSo(QString::fromLatin1(arquivoPrn.readAll()));
        // A memo wraps anew at the columns of the text page, in a box that holds as many lines
        // as its height does: its words are sought in the box's lines, in their order, one blank
        // between them; a line may stop short only where its box ends.
        const QStringList memos = TextosDeMemos(*banco);
        const auto caixasDeMemo = [&](const QString& saida,
                                      const std::function<QString(const QString&)>& escreve) {
            QStringList caixas{QString()};
            for (const QString& l : saida.split(QRegularExpression(QStringLiteral("[\\r\\n\\f]")))) {
                const QString t = l.trimmed();
                if (!t.isEmpty() && std::any_of(memos.cbegin(), memos.cend(),
                                                [&](const QString& m) { return escreve(m).contains(t); }))
                    caixas.last() += (caixas.last().isEmpty() ? QString() : QStringLiteral(" ")) + t;
                else if (!caixas.last().isEmpty())
                    caixas << QString();
            }
            return caixas;
        };
        const QStringList memoTexto = caixasDeMemo(texto, [](const QString& m) { return m; });
        const QStringList memoImpresso = caixasDeMemo(impressoTexto, &ImprimeTexto::ConverteAcentos);
        const auto contem = [&](const QString& saida, const QStringList& caixas, const QString& t,
                                const QString& escrito) {
            if (saida.contains(escrito)) return true;
            if (std::none_of(memos.cbegin(), memos.cend(), [&](const QString& m) { return m.contains(t); }))
                return false;
            return std::any_of(caixas.cbegin(), caixas.cend(), [&](const QString& c) {
                if (c.contains(escrito)) return true;
                for (qsizetype k = escrito.indexOf(u' '); k > 0; k = escrito.indexOf(u' ', k + 1))
                    if (c.endsWith(escrito.left(k))) return true;
                return false;
            });
        };
        QStringList perdidos, perdidosTexto;
        int conferidos = 0;
        for (const QString& t : std::as_const(textos)) {
            if (!impresso.contains(t)) continue;
            ++conferidos;
            if (!contem(texto, memoTexto, t, t)) perdidos << t;
            if (!contem(impressoTexto, memoImpresso, t, ImprimeTexto::ConverteAcentos(t))) perdidosTexto << t;
        }
        EXPECT_GT(conferidos, 3);
        EXPECT_TRUE(perdidos.isEmpty()) << perdidos.join(QStringLiteral(" | ")).toStdString() << "\n"
                                        << texto.toStdString();
        EXPECT_TRUE(perdidosTexto.isEmpty())
            << perdidosTexto.join(QStringLiteral(" | ")).toStdString() << "\n"
            << impressoTexto.toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// The lines of a page text, each with its runs of blanks as one, without the empty ones.
QStringList LinhasCheias(const QString& texto) {
    QStringList r;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("[\r\n\f]+"))))
        if (const QString t = UmBrancoSo(l).trimmed(); !t.isEmpty()) r << t;
    return r;
}

// Where no printer is installed, the "Texto" print type prints into the file the user names
// for the job: a PDF of the text pages, or plain text for a name ending in .txt. Either holds
// every line of the report's text export whole, and the job asks no more of the user.
TEST_P(TextoInteiro, TextoSemImpressoraTemCadaLinhaDaExportacao) {
    const std::vector<Caso> casos = TodosOsRelatorios();
    QString arquivo;
    int perguntas = 0;
    DefinePerguntaArquivoPdf([&](const QString&) {
        ++perguntas;
        return arquivo;
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BaseNova(c.prepara);
        ImpressoraPrograma().setOutputFileName(QString());
        std::unique_ptr<ReportForm> f = c.cria();
        f->show();
        QStringList exportadas;
        for (const QString& l : LinhasCheias(DeWin1252(ExportaRelatorio(
                 *f, casa.Dir() + QStringLiteral("texto.txt"), QStringLiteral("Texto (ASCII)")))))
            if (!l.startsWith(QLatin1String("**"))) exportadas << l;
        ASSERT_GT(exportadas.size(), 3);
        for (const char* nome : {"impresso.pdf", "impresso.txt"}) {
            SCOPED_TRACE(nome);
            arquivo = casa.Dir() + QString::fromLatin1(nome);
            QFile::remove(arquivo);
            perguntas = 0;
            Clica(f->opcFrame0Cp[DestImpressora]);
            Clica(f->opcFrame3Cp[1]);
            Clica(f->botOk);
            EXPECT_EQ(perguntas, 1);
            QFile lido(arquivo);
            ASSERT_TRUE(lido.open(QIODevice::ReadOnly)) << caixas.join(u'\n').toStdString();
            const QString impresso =
                arquivo.endsWith(QLatin1String(".pdf")) ? TextoDoPdf(arquivo) : DeWin1252(lido.readAll());
            const QStringList linhas = LinhasCheias(impresso);
            QStringList faltam;
            for (const QString& l : std::as_const(exportadas))
                if (!std::any_of(linhas.cbegin(), linhas.cend(),
                                 [&](const QString& p) { return p.contains(l); }))
                    faltam << l;
            EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u'\n').toStdString() << "\n---\n"
                                          << linhas.join(u'\n').toStdString();
        }
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
    DefinePerguntaArquivoPdf(nullptr);
}

// What an element prints, its value formatted by its mask as the engine formats it; empty for
// a command, a rule, a picture and while a page is sought.
QString TextoDoElemento(const ElementoRecebido& e) {
    if (e.procura || e.atributos.startsWith(QLatin1String("EXPORTA"), Qt::CaseInsensitive) ||
        e.atributos.contains(QLatin1String("LIN="), Qt::CaseInsensitive))
        return {};
    if (e.valor.typeId() == QMetaType::Bool) return CarregaResString(e.valor.toBool() ? 161 : 160);
    if (e.mascara.isEmpty()) return CStr(e.valor);
    if (EhData(e.valor)) return Formata(e.valor, MascaraParaFormato(e.mascara));
    FormataCampos formato;
    formato.SetDataType(e.valor.typeId() == QMetaType::QString ? 0 : 1);
    formato.SetMask(e.mascara);
    return formato.FormatText(CStr(e.valor));
}

// Every name and description of the rows as long as its column holds, in words, and every memo
// one word longer than a line: what runs the widest in each column and line. The names the
// listings' ranges start and end at stay as they are.
void Alonga(GDataBase& b) {
    const QString palavras = QStringLiteral(" LONGO").repeated(50);
    const QString palavra = QStringLiteral("PALAVRASEMFIM").repeated(12);
    const QVariantList mantidos = {FinanceirosTeste::kAlfa, FinanceirosTeste::kZeta, ReceberTeste::kJoao,
                                   ReceberTeste::kZelia};
    ParaCadaColuna(b, [&](const GTable& t, const GColumn& c) {
        const bool nome = c.ColumnType() == TIPO_TEXTO && c.Size() >= 20 && !c.Mask().contains(u'9') &&
                          !c.Mask().contains(u'#');
        if (!nome && c.ColumnType() != TIPO_MEMO) return;
        const QString valor = nome ? QStringLiteral("substr(\"%1\" || ?, 1, %2)").arg(c.Name()).arg(c.Size())
                                   : QStringLiteral("\"%1\" || ' ' || ?").arg(c.Name());
        Sql(b,
            QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE \"%2\" <> '' AND \"%2\" NOT IN (?, ?, ?, ?)")
                .arg(t.Name(), c.Name(), valor),
            QVariantList{nome ? palavras : palavra} + mantidos);
    });
}

// A run of "#": a figure that gave way on a line too narrow for it.
bool EhMarca(const QString& p) {
    return p.count(u'#') == p.size();
}

// The words of the page lines that are no part of any one text the run drew: texts that ran
// together. A run of "_" is a rule.
QStringList Emendas(const QStringList& linhas, const QStringList& textos) {
    QStringList r;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("**"))) continue;
        for (const QString& p : l.split(u' ', Qt::SkipEmptyParts)) {
            if (p.count(u'_') == p.size() || EhMarca(p)) continue;
            if (std::none_of(textos.cbegin(), textos.cend(),
                             [&](const QString& t) { return t.contains(p, Qt::CaseInsensitive); }))
                r << p + QStringLiteral("  em: ") + l.trimmed();
        }
    }
    return r;
}

// The words of the page lines that hold a digit and are no whole word of a text the run drew:
// part of a figure, which reads as another figure. A run of "#" is a figure that gave way.
QStringList CifrasCortadas(const QStringList& linhas, const QStringList& textos) {
    QSet<QString> palavras;
    for (const QString& t : textos)
        for (const QString& p : t.split(u' ', Qt::SkipEmptyParts))
            palavras.insert(p);
    QStringList r;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("**"))) continue;
        for (const QString& p : l.split(u' ', Qt::SkipEmptyParts))
            if (std::any_of(p.cbegin(), p.cend(), [](QChar c) { return c.isDigit(); }) &&
                !palavras.contains(p))
                r << p + QStringLiteral("  em: ") + l.trimmed();
    }
    return r;
}

// The words of the lines that hold a digit, and the runs of "#".
int CifrasEMarcas(const QStringList& linhas) {
    int n = 0;
    for (const QString& l : linhas)
        if (!l.startsWith(QLatin1String("**")))
            for (const QString& p : l.split(u' ', Qt::SkipEmptyParts))
                n += EhMarca(p) || std::any_of(p.cbegin(), p.cend(), [](QChar c) { return c.isDigit(); });
    return n;
}

// The lines of a page longer than its columns.
QStringList Longas(const QStringList& linhas, int colunas) {
    QStringList r;
    for (QString l : linhas) {
        while (l.endsWith(u' '))
            l.chop(1);
        if (l.size() > colunas) r << QStringLiteral("%1 > %2: ").arg(l.size()).arg(colunas) + l;
    }
    return r;
}

// Every report that offers the text format, on rows whose names and memos run as long as their
// columns hold: `confere` gets the texts the run drew and the lines of the text file, then
// those of each page of the "Texto" print type in the preview, with the page's columns.
void TextoInteiro::CadaPaginaLonga(const ConfereLinhas& confere) {
    for (const Caso& c : TodosOsRelatorios()) {
        SCOPED_TRACE(c.nome);
        BaseNova([&](GDataBase& b) {
            c.prepara(b);
            Alonga(b);
        });
        std::unique_ptr<ReportForm> f = c.cria();
        f->show();
        QStringList textos;
        MotorRelatorio().DefineObservador([&](const ElementoRecebido& e) {
            if (const QString t = TextoDoElemento(e); !t.trimmed().isEmpty()) textos << t;
        });
        QFile::remove(casa.Dir() + QStringLiteral("texto.txt"));
        const QStringList exportadas =
            DeWin1252(ExportaRelatorio(*f, casa.Dir() + QStringLiteral("texto.txt"),
                                       QStringLiteral("Texto (ASCII)")))
                .split(QRegularExpression(QStringLiteral("[\r\n\f]+")));
        EXPECT_GT(exportadas.size(), 10);
        EXPECT_TRUE(std::any_of(exportadas.cbegin(), exportadas.cend(),
                                [](const QString& l) { return l.contains(QLatin1String("LONGO")); }));
        {
            SCOPED_TRACE("arquivo texto");
            confere(exportadas, textos, MotorRelatorio().Estado().colunasPorPagina);
        }
        // The "Texto" print type in the preview, page by page.
        textos.clear();
        Clica(f->opcFrame0Cp[DestJanela]);
        Clica(f->opcFrame3Cp[1]);
        Clica(f->botOk);
        frmPreview* previa = f->vgFP();
        ASSERT_TRUE(previa && previa->isVisible()) << caixas.join(u'\n').toStdString();
        for (int pagina = 1;; ++pagina) {
            SCOPED_TRACE(QStringLiteral("prévia, página %1").arg(pagina).toStdString());
            const EstadoExportacao& s = MotorRelatorio().Estado();
            confere(s.linhasPagina, textos, s.colunasPorPagina);
            if (!previa->botMais->Enabled() || pagina >= 20) break;
            Clica(previa->botMais);
        }
        MotorRelatorio().DefineObservador(nullptr);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// Every text stands apart from its neighbours (at least one blank between two texts) and every
// line keeps within the page's columns.
TEST_P(TextoInteiro, CadaTextoApartadoEDentroDaPagina) {
    CadaPaginaLonga([](const QStringList& linhas, const QStringList& textos, int colunas) {
        EXPECT_EQ(Emendas(linhas, textos), QStringList());
        EXPECT_EQ(Longas(linhas, colunas), QStringList());
    });
}

// Every figure the report writes (an amount, a date, a code) stands whole on its line, or as
// marks where the line has no room for it: never a part of it, which reads as another figure.
TEST_P(TextoInteiro, CadaCifraInteiraOuEmMarcas) {
    int cifras = 0;
    CadaPaginaLonga([&](const QStringList& linhas, const QStringList& textos, int) {
        EXPECT_EQ(CifrasCortadas(linhas, textos), QStringList());
        cifras += CifrasEMarcas(linhas);
    });
    EXPECT_GT(cifras, 100);
}

// The largest amount a money column holds (its mask is "9.999.999,99") and the largest
// quantity and mileage.
constexpr double kMaximo = 9999999.99;

void PreencheMaximosPeriodo(GDataBase& b) {
    PreenchePeriodo(b);
    Sql(b,
        QStringLiteral(
            "UPDATE \"Ordem de serviço\" SET \"Valor total peças\" = ?, \"Valor total\" = ?, "
            "\"Valor total liq\" = ?, \"Desconto\" = ?, \"Km atual\" = 999999, \"Desc por perc\" = 0"),
        {kMaximo, kMaximo, kMaximo, kMaximo});
    Sql(b,
        QStringLiteral("UPDATE \"Nota de entrada\" SET \"Total dos produtos\" = ?, \"Total desconto\" = ?, "
                       "\"Total da nota\" = ?"),
        {kMaximo, kMaximo, kMaximo});
    Sql(b, QStringLiteral("DELETE FROM \"Itens da os\" WHERE \"Seq\" = 2"));
    Sql(b, QStringLiteral("UPDATE \"Itens da os\" SET \"Quantidade\" = 99999, \"Subtotal\" = ?"), {kMaximo});
    Sql(b, QStringLiteral("DELETE FROM \"Ordem de serviço\" WHERE \"Código da os\" = '00000002'"));
}

// One payable open and overdue, one paid; one receivable open and overdue a month (its
// interest at 1% a month), one received; every amount at the largest.
void PreencheMaximosFinanceiro(GDataBase& b) {
    PreencheParametrosFinanceiros(b);
    InsereFornecedorTeste(b, QStringLiteral("0000001"), QStringLiteral("FORNECEDOR"));
    InserePagavel(b, {QStringLiteral("00000001"), QStringLiteral("ABERTO"), QStringLiteral("0000001"),
                      QStringLiteral("FORNECEDOR"), QDate(2026, 3, 5), kMaximo});
    InserePagavel(b, {QStringLiteral("00000002"), QStringLiteral("PAGO"), QStringLiteral("0000001"),
                      QStringLiteral("FORNECEDOR"), QDate(2026, 3, 10), kMaximo,
                      QDateTime(QDate(2026, 3, 10), QTime(10, 0)), kMaximo});
    Sql(b,
        QStringLiteral(
            "UPDATE \"Contas a pagar\" SET \"Juros pagos\" = ?, \"Outras despesas\" = ?, "
            "\"Descontos\" = ?, \"Outros créditos\" = ? WHERE \"Código conta pagar\" = '00000002'"),
        {kMaximo, kMaximo, kMaximo, kMaximo});
    InsereClienteTeste(b, QStringLiteral("00000001"), QStringLiteral("CLIENTE"));
    InsereReceber(b, QStringLiteral("00000001"), QStringLiteral("ABERTO"), QStringLiteral("00000001"),
                  QStringLiteral("CLIENTE"), QDate(2026, 2, 18), kMaximo, kMaximo);
    InsereReceber(b, QStringLiteral("00000002"), QStringLiteral("RECEBIDO"), QStringLiteral("00000001"),
                  QStringLiteral("CLIENTE"), QDate(2026, 3, 10), kMaximo, 0, QDate(2026, 3, 10));
    InsereBaixaReceber(b, QStringLiteral("00000002"), 1, QDate(2026, 3, 10), QStringLiteral("DINHEIRO"),
                       kMaximo);
    Sql(b, QStringLiteral("UPDATE \"Dados da baixa cr\" SET \"Juros\" = ?, \"Descontos\" = ?"),
        {kMaximo, kMaximo});
    DefineJurosTeste(b, 0, 1, 0);
}

// The amounts of a page's text that are not one amount alone: a number with a decimal comma
// that runs into another, or into a letter.
QStringList Emendados(const QString& texto) {
    static const QRegularExpression kValor(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d{2,3})?$"));
    QStringList r;
    for (const QString& t : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!t.contains(u',') || !t.at(0).isDigit()) continue;
        const QString sem = t.endsWith(u':') ? t.chopped(1) : t;
        if (!kValor.match(sem).hasMatch()) r << t;
    }
    return r;
}

// The period and financial listings over the fixtures that hold every amount at the largest.
std::vector<Caso> ListagensNoMaximo() {
    const QVariant todos = QStringLiteral("TODOS");
    return {
        {"OS realizadas por período", PreencheMaximosPeriodo, Periodo<frmRel00607>()},
        {"entradas por período", PreencheMaximosPeriodo, Periodo<frmRel00614>()},
        {"movimento de vendas", PreencheMaximosPeriodo, Periodo<frmRel00622>()},
        {"movimento de vendas p/grupo", PreencheMaximosPeriodo, Periodo<frmRel00623>()},
        {"a pagar por vencimento", PreencheMaximosFinanceiro,
         Financeiro<frmRelcp1>({{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}})},
        {"a pagar por fornecedor", PreencheMaximosFinanceiro,
         Financeiro<frmRelcp2>(
             {{5, QStringLiteral("FORNECEDOR")}, {6, todos}, {7, QStringLiteral("FORNECEDOR")}})},
        {"contas pagas", PreencheMaximosFinanceiro,
         Financeiro<frmRelcp3>({{5, Data(3, 1)}, {6, Data(3, 31)}})},
        {"a pagar atrasadas", PreencheMaximosFinanceiro, Financeiro<frmRelcp4>({})},
        {"a receber por vencimento", PreencheMaximosFinanceiro,
         Financeiro<frmRelcr1>({{5, Data(2, 1)}, {6, Data(3, 31)}, {7, todos}})},
        {"a receber por emissão", PreencheMaximosFinanceiro,
         Financeiro<frmRelcr2>({{5, Data(1, 1)}, {6, Data(3, 31)}, {7, todos}})},
        {"a receber por cliente", PreencheMaximosFinanceiro,
         Financeiro<frmRelcr3>({{6, todos}, {5, QStringLiteral("CLIENTE")}, {7, QStringLiteral("CLIENTE")}})},
        {"a receber em folha", PreencheMaximosFinanceiro, Financeiro<frmRelcr4>({{5, todos}})},
        {"recebidas", PreencheMaximosFinanceiro, Financeiro<frmRelcr5>({{5, Data(2, 1)}, {6, Data(3, 31)}})},
    };
}

TEST_P(TextoInteiro, ValoresNoMaximoInteirosESeparados) {
    for (const Caso& c : ListagensNoMaximo()) {
        SCOPED_TRACE(c.nome);
        BaseNova(c.prepara);
        std::unique_ptr<ReportForm> f = c.cria();
        QFile::remove(pdf);
        f->opcFrame1Cp[0]->click();
        f->opcFrame0Cp[DestImpressora]->click();
        f->botOk_Click();
        const QString impresso = PaginasDoPdf(pdf).join(u'\f');
        ASSERT_FALSE(impresso.isEmpty()) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("9.999.999,99"))) << impresso.toStdString();
        EXPECT_EQ(Emendados(impresso), QStringList()) << impresso.toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// What an element of a date, time, telephone or amount column prints, formatted as the engine
// formats it; empty for any other element.
QString TextoDaColuna(const ElementoRecebido& e) {
    if (e.atributos.contains(QLatin1String("C=&HFFFFFF&"), Qt::CaseInsensitive)) return {};
    const bool numero = e.valor.typeId() == QMetaType::Double || e.valor.typeId() == QMetaType::Int ||
                        e.valor.typeId() == QMetaType::LongLong;
    const bool fone = e.valor.typeId() == QMetaType::QString && kFones.contains(e.valor.toString());
    if (!EhData(e.valor) && !(numero && e.mascara.contains(u',')) && !fone) return {};
    return TextoDoElemento(e);
}

// Runs `corrida`, which answers what it printed, and answers the texts of its date, time,
// telephone and amount columns that the print holds fewer times than the run drew them.
QStringList Cortados(const std::function<QString()>& corrida) {
    QMap<QString, int> desenhados;
    MotorRelatorio().DefineObservador([&](const ElementoRecebido& e) {
        if (const QString t = TextoDaColuna(e); !t.isEmpty()) ++desenhados[t];
    });
    const QString saida = corrida();
    MotorRelatorio().DefineObservador(nullptr);
    QStringList r;
    for (auto i = desenhados.cbegin(); i != desenhados.cend(); ++i)
        if (const qsizetype n = saida.count(i.key()); n < i.value())
            r << QStringLiteral("%1 (%2 de %3)").arg(i.key()).arg(n).arg(i.value());
    if (desenhados.isEmpty()) r << QStringLiteral("nenhuma coluna");
    return r;
}

// Every date (dd/mm/yyyy), time (hh:mm), eleven-digit telephone and amount of every document
// and listing prints whole: in the graphic print at the program's fonts, in the HTML export
// (measured at the screen's resolution) and in the "Texto" print type, whose grid a printer
// fills in Courier at the font's own advance (0,6 of its size).
TEST_P(TextoInteiro, DatasHorasFonesEValoresInteiros) {
    std::vector<Caso> casos = DocumentosDoFixture();
    std::vector<Caso> listagens = ListagensNoMaximo();
    std::move(listagens.begin(), listagens.end(), std::back_inserter(casos));
    const QString prn = casa.Dir() + QStringLiteral("texto.prn");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BaseNova(c.prepara);
        std::unique_ptr<ReportForm> f = c.cria();
        f->opcFrame1Cp[0]->click();
        EXPECT_EQ(Cortados([&] {
                      QFile::remove(pdf);
                      f->opcFrame0Cp[DestImpressora]->click();
                      f->opcFrame3Cp[0]->click();
                      f->botOk_Click();
                      return PaginasDoPdf(pdf).join(u'\f');
                  }),
                  QStringList())
            << "gráfico";
        EXPECT_EQ(Cortados([&] {
                      return QString::fromUtf8(ExportaRelatorio(*f, casa.Dir() + QStringLiteral("saida.html"),
                                                                QStringLiteral("Html"), 0));
                  }),
                  QStringList())
            << "HTML";
        MotorRelatorio().DefineImpressoraTexto([prn] { return RawPrintSink::Arquivo(prn); });
        MotorRelatorio().DefineMedidor(std::make_shared<MedidorFixo>());
        EXPECT_EQ(Cortados([&] {
                      QFile::remove(prn);
                      f->opcFrame0Cp[DestImpressora]->click();
                      f->opcFrame3Cp[1]->click();
                      f->botOk_Click();
                      f->opcFrame3Cp[0]->click();
                      QFile t(prn);
                      return t.open(QIODevice::ReadOnly) ? QString::fromLatin1(t.readAll()) : QString();
                  }),
                  QStringList())
            << "Texto";
        MotorRelatorio().DefineMedidor(nullptr);
        MotorRelatorio().DefineImpressoraTexto(nullptr);
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// Rows the reports list holding 1.234.567,90 in each of their money columns, beside the
// fixtures' small amounts: a part in the middle of its group, a payable open and one paid, a
// receivable open and one received with its settlement, an order (its discount an amount) with
// an item and a payment, a quotation with an item, the incoming invoice.
void LinhasGrandes(GDataBase& b) {
    const struct {
        const char* tabela;
        const char* onde;
    } linhas[] = {
        {"Peças ou serviços", "\"Código da peça\" = '10000003'"},
        {"Contas a pagar", "\"Código conta pagar\" IN ('00000001', '00000002')"},
        {"Contas a receber", "\"Código conta receber\" IN ('00000002', '00000004')"},
        {"Dados da baixa cr", "\"Código conta receber\" = '00000002'"},
        {"Ordem de serviço", "\"Código da os\" = '00000001'"},
        {"Itens da os", "\"Código da os\" = '00000001' AND \"Seq\" = 1"},
        {"Pagamentos", "\"Código da os\" = '00000001' AND \"Seq\" = 1"},
        {"Orçamento", "\"Código do orçamento\" = '00000001'"},
        {"Itens do orçamento", "\"Código do orçamento\" = '00000001' AND \"Seq\" = 1"},
        {"Nota de entrada", "1 = 1"},
    };
    std::map<QString, QStringList> colunas;
    ParaCadaColuna(b, [&](const GTable& t, const GColumn& c) {
        if (c.Mask() == QLatin1String("9.999.999,99"))
            colunas[t.Name()] << QStringLiteral("\"%1\" = 1234567.9").arg(c.Name());
    });
    colunas[QStringLiteral("Ordem de serviço")] << QStringLiteral("\"Desc por perc\" = 0");
    for (const auto& l : linhas) {
        const QString tabela = QString::fromUtf8(l.tabela);
        ASSERT_TRUE(colunas.count(tabela)) << l.tabela;
        Sql(b, QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3")
                   .arg(tabela, colunas[tabela].join(QStringLiteral(", ")), QString::fromUtf8(l.onde)));
    }
}

// The pages of a text output, each a list of its lines: the "Texto" print's pages end in a form
// feed; the export's each begin with the header's "**  Página:" (its header lines left out).
QList<QStringList> Paginas(const QString& saida) {
    QList<QStringList> paginas;
    if (!saida.startsWith(QLatin1String("**"))) {
        for (const QString& p : saida.split(QChar(12)))
            if (!p.trimmed().isEmpty()) paginas << p.split(QStringLiteral("\r\n"));
        return paginas;
    }
    for (const QString& l : saida.split(QStringLiteral("\r\n")))
        if (l.startsWith(QLatin1String("**  P")))
            paginas << QStringList();
        else if (!l.startsWith(u'*') && !paginas.isEmpty())
            paginas.last() << l;
    return paginas;
}

// The figures of a line, each by the edge its column keeps: an amount its right edge, or its
// left one when the run drew that text only aligned at its left (`aEsquerda`); a date its left
// edge.
QList<QPair<QChar, int>> Bordas(const QString& linha, const QSet<QString>& aEsquerda) {
    static const QRegularExpression kFigura(
        QStringLiteral("(?<!\\S)(?:(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})|(\\d{2}/\\d{2}/\\d{4}))(?!\\S)"));
    QList<QPair<QChar, int>> r;
    for (auto m = kFigura.globalMatch(linha); m.hasNext();) {
        const QRegularExpressionMatch f = m.next();
        if (!f.hasCaptured(1))
            r << qMakePair(QChar(u'd'), int(f.capturedStart(2)));
        else if (aEsquerda.contains(f.captured(1)))
            r << qMakePair(QChar(u'e'), int(f.capturedStart(1)));
        else
            r << qMakePair(QChar(u'v'), int(f.capturedEnd(1)));
    }
    return r;
}

// The lines of a page that run past its width: past the columns whole inside the page, and
// past the end of its rules.
QStringList ForaDaRegra(const QStringList& pagina, int colunas) {
    const auto SemBrancosFinais = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    const auto regra = [](const QString& t) {
        return !t.isEmpty() && t.count(u'_') + t.count(u' ') == t.size();
    };
    int fimDasRegras = 0;
    for (const QString& l : pagina)
        if (const QString t = SemBrancosFinais(l); regra(t))
            fimDasRegras = std::max(fimDasRegras, int(t.size()));
    const int limite = fimDasRegras > 0 ? std::min(colunas, fimDasRegras) : colunas;
    QStringList r;
    for (const QString& l : pagina)
        if (const QString t = SemBrancosFinais(l); t.size() > limite && !regra(t))
            r << QStringLiteral("%1 > %2: ").arg(t.size()).arg(limite) + t;
    return r;
}

// The figures of the output with the large row that left their columns: on each page, the
// figures that stand on one edge in the output without it (`antes`) stand on one edge with it.
QStringList ForaDaColuna(const QList<QStringList>& antes, const QList<QStringList>& depois,
                         const QSet<QString>& aEsquerda) {
    if (antes.size() != depois.size())
        return {QStringLiteral("%1 páginas antes, %2 depois").arg(antes.size()).arg(depois.size())};
    QStringList r;
    for (qsizetype p = 0; p < antes.size(); ++p) {
        QMap<QPair<QChar, int>, QPair<int, QString>> colunas;
        for (qsizetype l = 0; l < std::max(antes[p].size(), depois[p].size()); ++l) {
            const QString a = antes[p].value(l), d = depois[p].value(l);
            const auto ba = Bordas(a, aEsquerda), bd = Bordas(d, aEsquerda);
            if (ba.size() != bd.size()) {
                r << QStringLiteral("página %1: ").arg(p + 1) + a.trimmed() + QStringLiteral("  |  ") +
                         d.trimmed();
                continue;
            }
            for (qsizetype k = 0; k < ba.size(); ++k) {
                const auto c = colunas.constFind(ba[k]);
                if (c == colunas.cend())
                    colunas.insert(ba[k], {bd[k].second, d});
                else if (c->first != bd[k].second)
                    r << QStringLiteral("página %1, coluna %2 em %3: ")
                                 .arg(p + 1)
                                 .arg(c->first)
                                 .arg(bd[k].second) +
                             d.trimmed() + QStringLiteral("  |  ") + c->second.trimmed();
            }
        }
    }
    return r;
}

// Every report that prints amounts, printed "Texto" into a file (no printer installed) and
// exported as "Texto (ASCII)", on its fixture and on the same with one row holding 1.234.567,90
// in every money column: the large amounts print whole, each figure stays in its column
// (amounts on their right edge, dates on their left one, as the other rows of its page have
// them), and every line keeps inside the page's rule.
TEST_P(TextoInteiro, ValoresGrandesNasSuasColunas) {
    QString arquivo;
    DefinePerguntaArquivoPdf([&](const QString&) { return arquivo; });
    const auto tecla = [](QWidget* janela, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (!QApplication::activeWindow()) QApplication::setActiveWindow(janela);
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    for (const Caso& c : TodosOsRelatorios()) {
        SCOPED_TRACE(c.nome);
        // The amounts the runs drew aligned at their left, and never at their right.
        QSet<QString> aDireita, aEsquerda;
        MotorRelatorio().DefineObservador([&](const ElementoRecebido& e) {
            const QString t = TextoDoElemento(e);
            if (!t.contains(u',') || e.valor.typeId() == QMetaType::QString) return;
            if (e.atributos.split(u'|').contains(QStringLiteral("JD"), Qt::CaseInsensitive))
                aDireita << t;
            else
                aEsquerda << t;
        });
        QList<QStringList> impressas[2], exportadas[2];
        int colunasImpressas = 0, colunasExportadas = 0;
        for (const bool grande : {false, true}) {
            BaseNova([&](GDataBase& b) {
                c.prepara(b);
                if (grande) LinhasGrandes(b);
            });
            ImpressoraPrograma().setOutputFileName(QString());
            std::unique_ptr<ReportForm> f = c.cria();
            f->show();
            QApplication::setActiveWindow(f.get());
            // "Impressora", "Texto", Ok: the pages go into the file named when asked.
            arquivo = casa.Dir() + QStringLiteral("impresso.txt");
            QFile::remove(arquivo);
            Clica(f->opcFrame0Cp[DestImpressora]);
            Clica(f->opcFrame3Cp[1]);
            Clica(f->botOk);
            QFile impresso(arquivo);
            ASSERT_TRUE(impresso.open(QIODevice::ReadOnly)) << caixas.join(u'\n').toStdString();
            impressas[grande] = Paginas(DeWin1252(impresso.readAll()));
            colunasImpressas = MotorRelatorio().Estado().ColunasDeTexto();
            // "Arquivo", the format picked by the arrow key, the file's name typed, Ok. Offscreen
            // no window manager hands the window its activation back after the print.
            QApplication::setActiveWindow(f.get());
            Clica(f->opcFrame0Cp[DestArquivo]);
            Clica(f->txtCampo[2]);
            ASSERT_EQ(QApplication::focusWidget(), f->txtCampo[2]);
            while (f->txtCampo[2]->text() != QLatin1String("Texto (ASCII)")) {
                const QString antes = f->txtCampo[2]->text();
                tecla(f.get(), antes == QLatin1String("Html") || antes.isEmpty() ? Qt::Key_Down : Qt::Key_Up);
                ASSERT_NE(f->txtCampo[2]->text(), antes);
            }
            const QString texto = casa.Dir() + QStringLiteral("exportado.txt");
            QFile::remove(texto);
            Clica(f->txtCampo[3]);
            ASSERT_EQ(QApplication::focusWidget(), f->txtCampo[3]);
            tecla(f.get(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), texto);
            Clica(f->botOk);
            QFile exportado(texto);
            ASSERT_TRUE(exportado.open(QIODevice::ReadOnly)) << caixas.join(u'\n').toStdString();
            exportadas[grande] = Paginas(DeWin1252(exportado.readAll()));
            colunasExportadas = MotorRelatorio().Estado().ColunasDeTexto();
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        }
        MotorRelatorio().DefineObservador(nullptr);
        aEsquerda.subtract(aDireita);
        const struct {
            const char* nome;
            const QList<QStringList>* paginas;
            int colunas;
        } saidas[] = {{"Texto", impressas, colunasImpressas},
                      {"Texto (ASCII)", exportadas, colunasExportadas}};
        for (const auto& [saida, paginas, colunas] : saidas) {
            SCOPED_TRACE(saida);
            QString impresso;
            for (const QStringList& pagina : paginas[1])
                impresso += pagina.join(u'\n') + u'\n';
            EXPECT_TRUE(impresso.contains(QStringLiteral("1.234.567,90"))) << impresso.toStdString();
            EXPECT_EQ(ForaDaColuna(paginas[0], paginas[1], aEsquerda), QStringList());
            for (const int grande : {0, 1})
                for (const QStringList& pagina : paginas[grande])
                    EXPECT_EQ(ForaDaRegra(pagina, colunas), QStringList());
        }
    }
    DefinePerguntaArquivoPdf(nullptr);
}

INSTANTIATE_TEST_SUITE_P(SQLite, TextoInteiro, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
