/*
 * Registers the registry forms with the RegistroForms factory. The three catalogues share one
 * FormCatalogo class, each driven by a row of kCatalogos. ConfiguracaoDoCatalogo looks those rows
 * up by form name, and RegistraFormsCadastro turns each row into a factory that builds, names and
 * loads the form. The other forms get their own factories.
 */
#include "RegistroCadastros.h"

#include "FormCatalogo.h"
#include "RegistroForms.h"
#include "frmClientes.h"
#include "frmFrm00603.h"
#include "frmFrm00624.h"

namespace zorv {

namespace {

// Pairs the name a form is registered under with the settings its FormCatalogo is built from.
struct Catalogo {
    const char* nome;
    ConfiguracaoCatalogo config;
};

// Groups, subgroups and colours: their tables, fields, texts, behaviour and layout (twips).
const Catalogo kCatalogos[] = {
    {"frmFrm00602",
     {602, "Grupo", "Descrição do grupo", 30, 15780, 15785, 15786, "Descrição do grupo", true, true, true,
      "Descrição do grupo não pode ser vazio!", 5700, 840, QRect(1740, 240, 3600, 255), QRect(240, 240, 1440, 240)}},
    {"frmFrm00626",
     {626, "Subgrupo", "Descrição do subgrupo", 20, 15950, 15955, 15956, "", false, false, false,
      "Descrição do subgrupo não pode ser vazio!", 4800, 840, QRect(1980, 240, 2460, 255),
      QRect(240, 240, 1680, 240)}},
    {"frmFrm00605",
     {605, "Cor", "Descrição da cor", 20, 16120, 16125, 16126, "", false, true, false,
      "Descrição da cor não pode ser vazio!", 4380, 840, QRect(1560, 240, 2460, 255), QRect(240, 240, 1260, 240)}},
};

} // namespace

const ConfiguracaoCatalogo* ConfiguracaoDoCatalogo(const char* nome) {
    for (const Catalogo& c : kCatalogos)
        if (qstrcmp(c.nome, nome) == 0) return &c.config;
    return nullptr;
}

void RegistraFormsCadastro() {
    for (const Catalogo& c : kCatalogos) {
        // A pointer into the static array: FormCatalogo keeps a reference to its settings, so they
        // must outlive every form built from them.
        const ConfiguracaoCatalogo* config = &c.config;
        const QString nome = QString::fromLatin1(c.nome);
        // The name before the load: the saved layout is found by it.
        RegistroForms::Instancia().RegistraForm(nome, [config, nome](QWidget* pai) {
            auto* form = new FormCatalogo(*config, pai);
            form->setObjectName(nome);
            form->CarregaForm();
            return form;
        });
    }
    // frmClientes and frmFrm00624 are returned without CarregaForm, unlike frmFrm00603 and the
    // catalogues.
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmClientes"), [](QWidget* pai) { return new frmClientes(pai); });
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmFrm00603"), [](QWidget* pai) {
        auto* form = new frmFrm00603(pai);
        form->CarregaForm();
        return form;
    });
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmFrm00624"), [](QWidget* pai) { return new frmFrm00624(pai); });
}

} // namespace zorv
