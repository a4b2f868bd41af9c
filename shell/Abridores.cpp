#include "Abridores.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "CaixaMensagem.h"
#include "DBox.h"
#include "FormContract.h"
#include "GErro.h"
#include "Janelas.h"
#include "MovimentoDaPessoa.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "TamanhoForm.h"

namespace zorv {

namespace {
constexpr long kErroFormAusente = 1003; // the number of its text, as the program's own errors
constexpr int kTextoFormAusente = 1003;
constexpr int kTextoSemDireitoJanela = 26630;
constexpr long kErroSemDireitoJanela = 26630;

// A window that reads or writes a table the logged group may not reach is not brought up, by
// whatever way it was asked for: said in a message, or raised to a caller that reports itself.
bool Recusada(const QString& nome, bool relataErro = true) {
    const QString tabela = TabelaRecusada(nome);
    if (tabela.isEmpty()) return false;
    const QString texto = CarregaResStringParam(kTextoSemDireitoJanela, QStringList{tabela});
    if (!relataErro) throw GErro(kErroSemDireitoJanela, nome, texto);
    CaixaMensagem(texto, CAIXA_EXCLAMACAO);
    return true;
}
// A click on a document window's title bar or border keeps the keys with its form, on the
// control that held them, as a click on another window's title gives them back to its form: the
// frame itself takes no keys (Esc, the fields' typing).
class FocoFicaNoForm : public QObject {
public:
    explicit FocoFicaNoForm(QMdiSubWindow* janela) : QObject(janela), janela_(janela) {
        janela->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == janela_ && evento->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, &FocoFicaNoForm::DevolveFoco, Qt::QueuedConnection);
        return false;
    }

private:
    void DevolveFoco() {
        QWidget* form = janela_->widget();
        if (!form || !janela_->hasFocus()) return;
        QWidget* alvo = form->focusWidget();
        if (!alvo || !alvo->isVisible() || !alvo->isEnabled()) alvo = form;
        // The window comes back: its control is not entered anew.
        MovimentoDaPessoa::Devolve(alvo);
    }
    QMdiSubWindow* janela_;
};

} // namespace

void RelataFalhaAbertura(const QString& nome) {
    DBox& box = DBox::Instancia();
    box.FunctionName(nome);
    try {
        throw;
    } catch (const GErro& e) {
        box.NumErro(e.Numero());
    } catch (const std::exception& e) {
        box.NumErro(0);
        box.Description = QString::fromUtf8(e.what());
    } catch (...) {
        box.NumErro(0);
    }
    box.Show();
}

// A window the program asks for by a name no form registered: said, never a silent nothing.
void RelataFormAusente(const QString& nome) {
    DBox& box = DBox::Instancia();
    box.FunctionName(nome);
    box.NumErro(kErroFormAusente);
    box.Origem = QStringLiteral("ZORV");
    box.Description = CarregaResString(kTextoFormAusente) + u' ' + nome;
    box.Show();
}

QMdiSubWindow* Abridores::SubJanela(QWidget* form) {
    return SubJanelaDe(form);
}

QWidget* Abridores::Moldura(QWidget* form) {
    QMdiSubWindow* sub = SubJanela(form);
    return sub ? sub : form;
}

void Abridores::RestauraOuMostra(QWidget* form) {
    QWidget* janela = Moldura(form);
    if (janela->isMinimized())
        janela->showNormal();
    else {
        janela->show();
        form->show();
        MantemNaArea(janela);
    }
}

void Abridores::Foca(QWidget* form, bool novo) {
    if (QMdiSubWindow* sub = SubJanela(form)) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        form->activateWindow();
        form->raise();
    }
    // A form shown before gets the focus back on the control it last held it on, and keeps it
    // there: taking it to the form would be a leaving of that field.
    QWidget* foco = QApplication::focusWidget();
    if (novo || !foco || !form->isAncestorOf(foco)) form->setFocus();
}

QWidget* Abridores::FormAberto(const QString& nome) const {
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nome) return sub->widget();
    return nullptr;
}

QWidget* Abridores::Carrega(const QString& nome, bool relataErro) {
    if (Recusada(nome, relataErro)) return nullptr;
    if (QWidget* aberto = FormAberto(nome)) return aberto;
    QWidget* form = nullptr;
    try {
        form = RegistroForms::Instancia().Cria(nome, nullptr);
    } catch (...) {
        if (!relataErro) throw;
        RelataFalhaAbertura(nome);
        return nullptr;
    }
    if (!form) {
        if (relataErro) RelataFormAusente(nome);
        return nullptr;
    }
    if (!qobject_cast<QDialog*>(form)) PoeNaArea(area_, form);
    return form;
}

QMdiSubWindow* Abridores::PoeNaArea(QMdiArea* area, QWidget* form) {
    // The size the form gave itself, before the window wraps it.
    const QSize proprio = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    new FocoFicaNoForm(sub);
    DimensionaJanela(sub, proprio);
    return sub;
}

QWidget* Abridores::AbreRegistro(const QString& nome) {
    const bool novo = !FormAberto(nome);
    QWidget* form = Carrega(nome, true);
    if (!form) return nullptr;
    RestauraOuMostra(form);
    Foca(form, novo);
    return form;
}

QWidget* Abridores::AbreRelatorio(const QString& nome) {
    const bool novo = !FormAberto(nome);
    QWidget* form = Carrega(nome, true);
    if (!form) return nullptr;
    QWidget* janela = Moldura(form);
    auto* contrato = dynamic_cast<FormContract*>(form);
    QWidget* preview = contrato ? contrato->vgFP() : nullptr;
    if (janela->isMinimized() || !preview || (contrato && contrato->vgVisivel())) {
        RestauraOuMostra(form);
        Foca(form, novo);
        return form;
    }
    RestauraOuMostra(preview);
    Foca(preview, novo);
    return preview;
}

QWidget* Abridores::AbreFerramenta(const QString& nome) {
    QWidget* form = Carrega(nome, true);
    if (form) RestauraOuMostra(form);
    return form;
}

void Abridores::AbreModal(const QString& nome) {
    if (Recusada(nome)) return;
    std::unique_ptr<QWidget> form;
    try {
        form.reset(RegistroForms::Instancia().Cria(nome, area_->window()));
    } catch (...) {
        RelataFalhaAbertura(nome);
        return;
    }
    if (!form) RelataFormAusente(nome);
    if (auto* dialogo = qobject_cast<QDialog*>(form.get())) dialogo->exec();
}

void Abridores::ExecutaTarefa(const QString& nome) {
    if (Recusada(nome)) return;
    try {
        std::unique_ptr<QWidget> form(RegistroForms::Instancia().Cria(nome, area_->window()));
        if (auto* contrato = dynamic_cast<FormContract*>(form.get())) contrato->ProssegueExecucao();
    } catch (...) {
        RelataFalhaAbertura(nome);
    }
}

} // namespace zorv
