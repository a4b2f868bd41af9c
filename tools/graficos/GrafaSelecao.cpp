#include "GrafaSelecao.h"

#include <QApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <limits>
#include <memory>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "FormContract.h"
#include "GColumns.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GradeDoForm.h"
#include "Grafico.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "ServicosShell.h"
#include "TipoColuna.h"
#include "frmConfGraf.h"
#include "frmGrafico.h"

namespace zorv {

namespace {

constexpr int kMsgPoucasLinhas = 1500;
constexpr int kMsgMuitosValores = 1510;
constexpr int kMsgPoucosValores = 1511;
constexpr int kTituloValores = 1520;
constexpr int kMaxTitulo = 80;
const QString kSemNome = QStringLiteral("N/D");

void Avisa(int mensagem) {
    QApplication::beep();
    CaixaMensagem(CarregaResString(mensagem), CAIXA_EXCLAMACAO, ctx().g_titulo);
}

// The grid shows a Null label as an empty cell.
QString Rotulo(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty() ? kSemNome : v.toString();
}

// A cell as a number: numbers as they are (a numeric text from the database in its own
// notation), other texts as the user types them.
double Numero(const QVariant& v, int tipoColuna) {
    if (v.isNull() || !v.isValid()) return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString texto = v.toString().trimmed();
        // Infinity and NaN read as text (PostgreSQL's numeric, a typed cell) are no value to
        // draw: the chart leaves them out.
        static const QRegularExpression naoFinito(QStringLiteral("^[+-]?(inf(inity)?|nan)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (naoFinito.match(texto).hasMatch()) return std::numeric_limits<double>::quiet_NaN();
        bool ok = false;
        if (tipoColuna == TIPO_NUMERICO) {
            const double d = QLocale::c().toDouble(texto, &ok);
            if (ok) return d;
        }
        return ValorNumerico(texto);
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : 0;
    }
    }
}

// The value columns: every selected column after the first that the grid shows.
QList<const GColumn*> ColunasDeValor(const GColumns& colunas, const GListV& grade) {
    QList<const GColumn*> r;
    for (int i = 2; i <= colunas.Count(); ++i)
        if (const GColumn* c = colunas.Item(i); c && grade.ColumnWidth(c->Name()) > 0) r << c;
    return r;
}

QString TituloDaColuna(const GColumn* c) {
    return c->Title().isEmpty() ? c->Name() : c->Title();
}

// The chart title of a browse window: what follows the first "-" and a blank of its caption.
QString TituloDoGrafico(const QString& caption, bool browse) {
    const qsizetype traco = caption.indexOf(QLatin1Char('-'));
    if (browse && traco >= 0) return caption.mid(traco + 2, kMaxTitulo);
    return caption.left(kMaxTitulo);
}

} // namespace

frmGrafico* GrafaSelecao(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    const GradeDoForm origem = GradeELinhas(form);
    if (!f || !origem.grade) return nullptr;
    GListV& grade = *origem.grade;
    ctx().g_query_atual = form->windowTitle();
    std::unique_ptr<GRecordSet> copia = origem.linhas ? origem.linhas->Clone() : nullptr;

    const std::unique_ptr<GColumns> colunas = grade.ColumnSelected();
    const int n = colunas->Count();
    const int selecionadas = grade.SelectedRowsCount();
    const int linhas = selecionadas ? selecionadas : copia ? copia->RecordCount() : 0;
    // The counts are checked before the window is made, so a refusal leaves no window behind.
    const auto recusa = [&](int mensagem) {
        Avisa(mensagem);
        if (copia) copia->CloseRecordset();
        return nullptr;
    };
    if ((n == 2 && linhas < 2) || (n > 2 && linhas < 1)) return recusa(kMsgPoucasLinhas);
    const long valores = long(n - 1) * linhas;
    if (valores < 2) return recusa(kMsgPoucosValores);
    if (valores > Grafico::kMaxValores) return recusa(kMsgMuitosValores);

    auto* janela = new frmGrafico;
    QMdiArea* area = nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) area = sub->mdiArea();
    if (area) area->addSubWindow(janela)->setAttribute(Qt::WA_DeleteOnClose);
    janela->Carrega();

    Grafico& g = *janela->Chart();
    const GColumn* rotulo = colunas->Item(1);
    const QList<const GColumn*> deValor = ColunasDeValor(*colunas, grade);
    const QString caption = form->windowTitle();
    g.DataReset(9);
    if (!caption.isEmpty()) g.SetGraphTitle(TituloDoGrafico(caption, f->vgTipo() == TipoBrowse));
    g.SetLabels(1);
    g.SetThisPoint(1);
    g.SetAvancoAutomatico(1);
    const auto rotuloDaLinha = [&](int linha) { return Rotulo(grade.ColumnValue(linha, rotulo->Name())); };
    const bool umConjunto = linhas == 1 || n == 2;
    if (umConjunto) {
        g.SetNumSets(1);
        g.SetNumPoints(linhas == 1 ? n - 1 : linhas);
        g.SetGraphType(2);
        g.SetGraphStyle(0);
        // One row (selected, or the only one): its name heads the values.
        g.SetLeftTitle(linhas == 1 ? rotuloDaLinha(selecionadas ? grade.GetSelectedRowNumber(1) : 1)
                                   : TituloDaColuna(colunas->Item(n)));
    } else {
        g.SetNumPoints(n - 1);
        g.SetNumSets(linhas);
        g.SetGraphType(4);
        g.SetGraphStyle(0);
        g.SetGridStyle(3);
        g.SetLeftTitle(CarregaResString(kTituloValores));
    }
    const auto rotulosDosPontos = [&] {
        if (umConjunto) return;
        for (const GColumn* c : deValor)
            g.SetRotuloPonto(TituloDaColuna(c));
    };
    if (linhas == 1) {
        // One row: each value is a point named by its column.
        for (const GColumn* c : deValor)
            g.SetLegendText(TituloDaColuna(c));
    } else if (selecionadas) {
        for (int k = 1; k <= selecionadas; ++k)
            g.SetLegendText(rotuloDaLinha(grade.GetSelectedRowNumber(k)));
        rotulosDosPontos();
    } else {
        rotulosDosPontos();
        for (int i = 1; i <= linhas; ++i)
            g.SetLegendText(rotuloDaLinha(i));
    }

    PreencheGrafico(*janela, form, copia.get());
    janela->show();
    janela->MostraOsValores();
    if (ServicosShell* s = ctx().shell) s->AtualizaBotoes(janela, janela->vgSituacao());
    if (copia) copia->CloseRecordset();
    return janela;
}

void PreencheGrafico(frmGrafico& grafico, QWidget* form, GRecordSet* copia) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Grafico& g = *grafico.Chart();
    GListV& grade = *GradeELinhas(form).grade;
    const std::unique_ptr<GColumns> colunas = grade.ColumnSelected();
    const QList<const GColumn*> deValor = ColunasDeValor(*colunas, grade);
    const int selecionadas = grade.SelectedRowsCount();
    // The value of a column in a grid row (selected rows) or in the copy's current record.
    const auto valor = [&](const GColumn* c, int linha) -> double {
        if (c->Name().isEmpty()) return 0;
        const int tipo = c->ColumnType();
        if (tipo != TIPO_NUMERICO && tipo != TIPO_TEXTO) return 0;
        const QVariant v = linha > 0 ? grade.ColumnValue(linha, c->Name()) : copia->FieldValue(c->Name());
        return Numero(v, tipo);
    };
    if (selecionadas) {
        for (int k = 1; k <= selecionadas; ++k) {
            const int linha = grade.GetSelectedRowNumber(k);
            for (const GColumn* c : deValor)
                g.SetGraphData(valor(c, linha));
        }
    } else if (copia && copia->RecordCount() > 0) {
        for (copia->MoveFirst(); !copia->Eof(); copia->MoveNext())
            for (const GColumn* c : deValor)
                g.SetGraphData(valor(c, 0));
    }
    grafico.SalvaDados();
    QApplication::restoreOverrideCursor();
}

void RegistraGraficos() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraRotina(QStringLiteral("GrafaSelecao"), [](QWidget* form, const QVariantList&) {
        GrafaSelecao(form);
        return 0;
    });
    r.RegistraForm(QStringLiteral("frmConfGraf"), [](QWidget* parent) { return new frmConfGraf(parent); });
}

} // namespace zorv
