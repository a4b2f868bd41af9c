#include "ImprimeForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include "Ampulheta.h"
#include "Abridores.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "FormContract.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "GradeDoForm.h"
#include "JanelaGrafico.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "Textos.h"
#include "frmBrowse.h"
#include "frmImpCons.h"

namespace zorv {

namespace {

constexpr int kTextoSemDados = 92;

// The question before printing a record form or a chart.
bool ConfirmaImpressao(QWidget* form) {
    QApplication::beep();
    return CaixaMensagem(CarregaResString(85) + Maiusculas(form->windowTitle()) + QLatin1Char('?'),
                         CAIXA_SIM_NAO | CAIXA_PERGUNTA) == RESPOSTA_SIM;
}

// The print's failure; `motivo` says why where it is known.
void FalhaImpressao(const QString& motivo = {}) {
    QApplication::beep();
    CaixaMensagem(motivo.isEmpty() ? CarregaResString(90)
                                   : CarregaResString(90) + QStringLiteral("\n\n") + motivo,
                  CAIXA_EXCLAMACAO);
}

// Ends the job's painting; a PDF file that did not get written whole says so and goes.
void ConcluiPintura(QPainter& p, QPrinter& impressora) {
    const bool terminou = p.end();
    if (const QString erro = ConcluiArquivoImpressao(impressora); !erro.isEmpty())
        FalhaImpressao(erro);
    else if (!terminou)
        FalhaImpressao();
}

// Draws the picture on the printer's page, scaled to fit and keeping its proportions; a failed
// print says so.
void ImprimeFigura(const std::function<void(QPainter&, const QRectF&)>& desenha, const QSizeF& tamanho) {
    QPrinter& impressora = ImpressoraPrograma();
    QPainter p;
    if (!p.begin(&impressora)) {
        FalhaImpressao();
        return;
    }
    const QRectF pagina = impressora.pageLayout().paintRectPixels(impressora.resolution());
    const double escala = std::min(pagina.width() / tamanho.width(), pagina.height() / tamanho.height());
    desenha(p, QRectF(QPointF(0, 0), tamanho * escala));
    ConcluiPintura(p, impressora);
}

void ImprimeRegistro(QWidget* form, FormContract& contrato) {
    if (!ConfirmaImpressao(form)) return;
    const TrabalhoImpressao trabalho(form->windowTitle());
    if (!trabalho.Iniciado()) return;
    // The grids are frozen so that a picture of their content stands over them.
    const QList<GListV*> grades = contrato.Grid();
    // Freezing and restoring may fail on a grid; the picture is printed all the same.
    const auto cadaGrade = [&](const std::function<void(GListVLista&)>& passo) {
        for (GListV* g : grades)
            try {
                if (g && g->Lista()) passo(*g->Lista());
            } catch (const GErro&) {
            }
    };
    cadaGrade([](GListVLista& l) { l.FreezeListView(false); });
    const QPixmap figura = form->grab();
    if (figura.isNull())
        FalhaImpressao();
    else
        ImprimeFigura([&](QPainter& p, const QRectF& r) { p.drawPixmap(r, figura, QRectF(figura.rect())); },
                      figura.size());
    cadaGrade([](GListVLista& l) { l.RestoreListView(true); });
}

void ImprimeGrafico(QWidget* form, FormContract& contrato) {
    if (!ConfirmaImpressao(form)) return;
    const TrabalhoImpressao trabalho(form->windowTitle());
    if (!trabalho.Iniciado()) return;
    JanelaGrafico* grafico = contrato.gra();
    if (!grafico)
        FalhaImpressao();
    else
        ImprimeFigura([&](QPainter& p, const QRectF& r) { grafico->Desenha(p, r); }, form->size());
}

// The rows the grid shows, none when they cannot be read.
bool GradeSemLinhas(QWidget* form) {
    try {
        GRecordSet* linhas = GradeELinhas(form).linhas;
        return linhas && linhas->RecordCount() == 0;
    } catch (const GErro&) {
        return false;
    }
}

void AbreImpCons(QWidget* form, FormContract& contrato) {
    // An empty grid has nothing to print: said at once, rather than a dialog that can only
    // end in the same message.
    if (GradeSemLinhas(form)) {
        QApplication::beep();
        CaixaMensagem(CarregaResString(kTextoSemDados), CAIXA_EXCLAMACAO);
        return;
    }
    // The browse window keeps its dialog in a member of its own.
    auto* browse = qobject_cast<frmBrowse*>(form);
    auto* dialogo = qobject_cast<frmImpCons*>(browse ? browse->vgFrmImpCons.data() : contrato.vgFrmImpCons());
    if (!dialogo) {
        dialogo = new frmImpCons(form);
        if (browse)
            browse->vgFrmImpCons = dialogo;
        else
            contrato.SetVgFrmImpCons(dialogo);
        // The dialog has no layout to size its frame by: the frame keeps at least its size.
        dialogo->setMinimumSize(dialogo->size());
        // A child of the main window when the origin is one.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            if (QMdiArea* area = sub->mdiArea()) Abridores::PoeNaArea(area, dialogo);
    }
    dialogo->vgFrmOrigem = form;
    dialogo->show();
    dialogo->raise();
    dialogo->activateWindow();
}

// The structure listing's page: a printer painter with a print position, as the old
// printer object kept one.
class ListagemEstrutura {
public:
    ListagemEstrutura(QPrinter& impressora, QPainter& p) : impressora_(impressora), p_(p) {
        const QRectF r = impressora.pageLayout().paintRectPixels(impressora.resolution());
        largura_ = r.width();
        altura_ = r.height();
    }

    void Fonte(double pontos, bool negrito) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        p_.setFont(f);
    }
    void Linha(const QString& texto = {}, int coluna = 0, bool centrada = false) {
        Avanca();
        const QFontMetricsF fm(p_.font(), &impressora_);
        double x = coluna * fm.averageCharWidth();
        if (centrada) x = (largura_ - fm.horizontalAdvance(texto)) / 2;
        p_.drawText(QPointF(x, y_ + fm.ascent()), texto);
        y_ += fm.height();
    }
    void Caixa() {
        Avanca();
        p_.drawRect(QRectF(0, y_, largura_, 60.0 * impressora_.resolution() / 1440));
    }
    void Traco() {
        Avanca();
        p_.drawLine(QPointF(0, y_), QPointF(largura_, y_));
    }
    void Cabecalho() {
        Fonte(16, true);
        Linha(CarregaResString(110), 0, true);
        Fonte(14, true);
        Linha(banco_, 0, true);
        Linha();
        Fonte(14, false);
        Caixa();
        Linha();
        Fonte(9.5, false);
    }
    void NovoBanco(const QString& nome) {
        banco_ = nome;
        if (y_ > 0) impressora_.newPage();
        y_ = 0;
        Cabecalho();
    }

private:
    // Below 90% of the page a new page begins with the heading again.
    void Avanca() {
        if (y_ <= altura_ * 0.9 || repetindo_) return;
        impressora_.newPage();
        y_ = 0;
        const QFont f = p_.font();
        repetindo_ = true;
        Cabecalho();
        repetindo_ = false;
        p_.setFont(f);
    }

    QPrinter& impressora_;
    QPainter& p_;
    QString banco_;
    double largura_ = 0, altura_ = 0, y_ = 0;
    bool repetindo_ = false;
};

} // namespace

void ImprimeEstrutura(QPrinter& impressora, GConnection& conexao) {
    Ampulheta ampulheta;
    QPainter p;
    if (!p.begin(&impressora)) {
        FalhaImpressao();
        return;
    }
    ListagemEstrutura l(impressora, p);
    for (GDataBase* banco : conexao) {
        l.NovoBanco(banco->Name());
        for (GTable* t : banco->Tables()) {
            if (t->Hidden() || t->System()) continue;
            l.Fonte(9.5, true);
            l.Linha(CarregaResString(95) + t->Name());
            l.Fonte(9.5, false);
            l.Linha();
            l.Linha(CarregaResString(100));
            for (GIndex* i : t->Indexes())
                if (!i->Hidden() && !i->System()) l.Linha(i->Name(), 12);
            l.Linha();
            l.Linha(CarregaResString(105), 12);
            for (GColumn* c : t->Columns())
                if (!c->Hidden() && !c->System()) l.Linha(c->Name(), 20);
            l.Linha();
            l.Traco();
            l.Linha();
        }
    }
    ConcluiPintura(p, impressora);
}

void ImprimeForm(QWidget* form) {
    auto* contrato = dynamic_cast<FormContract*>(form);
    if (!contrato) return;
    switch (contrato->vgTipo()) {
    case TipoRegistro:
    case TipoParametros:
        if (contrato->vgEmBrowse())
            AbreImpCons(form, *contrato);
        else
            ImprimeRegistro(form, *contrato);
        break;
    case TipoGrafico:
        ImprimeGrafico(form, *contrato);
        break;
    case TipoEstrutura:
        if (GConnection* c = ConexaoAplicacao()) {
            const TrabalhoImpressao trabalho(form->windowTitle());
            if (trabalho.Iniciado()) ImprimeEstrutura(ImpressoraPrograma(), *c);
        }
        break;
    case TipoBrowse:
        AbreImpCons(form, *contrato);
        break;
    default:
        break;
    }
}

void RegistraImprimeForm() {
    RegistroForms::Instancia().RegistraRotina(QStringLiteral("ImprimeForm"),
                                              [](QWidget* form, const QVariantList&) {
                                                  ImprimeForm(form);
                                                  return 0;
                                              });
}

} // namespace zorv
