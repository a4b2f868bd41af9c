/*
 * Fills the RegistroForms singleton with named routines, so the form framework's functions can be
 * called by name. Each routine takes the form widget and an argument list and answers an int.
 * Arguments are read with QVariantList::value, so a missing argument becomes 0 or false instead of
 * an out-of-range access.
 */
#include "RotinasForm.h"

#include <QWidget>

#include "EstadoForm.h"
#include "NavegacaoForm.h"
#include "RegistroForms.h"
#include "VidaForm.h"

namespace zorv {

namespace {

using Rotina = RegistroForms::Rotina;

// A routine on the form that answers nothing.
template <typename F>
Rotina DoForm(F f) {
    // f is captured by value, so the wrapped function stays with the stored routine; the arguments
    // are ignored.
    return [f](QWidget* form, const QVariantList&) {
        f(form);
        return 0;
    };
}

} // namespace

void RegistraRotinasForm() {
    RegistroForms& r = RegistroForms::Instancia();
    const auto registra = [&r](const char* nome, Rotina rotina) { r.RegistraRotina(QString::fromLatin1(nome), std::move(rotina)); };
    registra("Navega", [](QWidget* form, const QVariantList& a) {
        Navega(form, a.value(0).toInt());
        return 0;
    });
    registra("FiltraRegistros", [](QWidget* form, const QVariantList& a) {
        // The first argument becomes a flag by comparison with zero; the second is passed as an
        // int.
        FiltraRegistros(form, a.value(0).toInt() != 0, a.value(1).toInt());
        return 0;
    });
    registra("AbreRecordsetForm", [](QWidget* form, const QVariantList& a) {
        AbreRecordsetForm(form, a.value(0).toBool());
        return 0;
    });
    registra("MarcaCamposEditaveis", [](QWidget* form, const QVariantList& a) {
        MarcaCamposEditaveis(form, a.value(0).toInt());
        return 0;
    });
    registra("MenuGrade", [](QWidget* form, const QVariantList& a) {
        MenuGrade(form, a.value(0).toInt());
        return 0;
    });
    // ConfirmaSaida's true is answered as -1, false as 0.
    registra("ConfirmaSaida", [](QWidget* form, const QVariantList&) { return ConfirmaSaida(form) ? -1 : 0; });
    // The form is ignored; the routine answers the count itself.
    registra("ContaFormsAbertos", [](QWidget*, const QVariantList&) { return ContaFormsAbertos(); });
    registra("AtualizaPosicao", DoForm(AtualizaPosicao));
    registra("PreencheOrdens", DoForm(PreencheOrdens));
    registra("CarregaOrdens", DoForm(CarregaOrdens));
    registra("AlternaBrowse", DoForm(AlternaBrowse));
    registra("AplicaModoGrade", DoForm(AplicaModoGrade));
    registra("ApagaColunas", DoForm(ApagaColunas));
    registra("RemontaGrade", DoForm(RemontaGrade));
    registra("RemontaForm", DoForm(RemontaForm));
    // RefreshForms takes no form, so a lambda adapts it to the one-argument call DoForm expects.
    registra("RefreshForms", DoForm([](QWidget*) { RefreshForms(); }));
    registra("AjustaForm", DoForm(AjustaForm));
    registra("IniciaFormCadastro", DoForm(IniciaFormCadastro));
    registra("AtualizaForm", DoForm(AtualizaForm));
    registra("DimensionaForm", DoForm(DimensionaForm));
    registra("IniciaAlteracao", DoForm(IniciaAlteracao));
    registra("FinalizaForm", DoForm(FinalizaForm));
    registra("FocaPrimeiroCampo", DoForm(FocaPrimeiroCampo));
    // Same adaptation for DesabilitaReparacao, which also takes no form.
    registra("DesabilitaReparacao", DoForm([](QWidget*) { DesabilitaReparacao(); }));
    registra("SalvaEstadoForm", DoForm(SalvaEstadoForm));
    registra("RestauraEstadoForm", DoForm(RestauraEstadoForm));
}

} // namespace zorv
