/*
 * Keeps, in one static instance, three name-keyed hashes: form factories, routines and the tables
 * each form needs. Registering a name again replaces its entry.
 */
#include "RegistroForms.h"

#include <QWidget>

namespace zorv {

RegistroForms& RegistroForms::Instancia() {
    static RegistroForms r;
    return r;
}

void RegistroForms::RegistraForm(const QString& nome, Fabrica fabrica, QList<TabelaDaJanela> tabelas) {
    forms_.insert(nome, std::move(fabrica));
    // An empty list removes the earlier entry, so Tabelas answers empty rather than keeping the
    // old tables.
    if (tabelas.isEmpty())
        tabelas_.remove(nome);
    else
        tabelas_.insert(nome, std::move(tabelas));
}

void RegistroForms::RegistraRotina(const QString& nome, Rotina rotina) { rotinas_.insert(nome, std::move(rotina)); }

void RegistroForms::Remove(const QString& nome) {
    forms_.remove(nome);
    rotinas_.remove(nome);
    tabelas_.remove(nome);
}

QWidget* RegistroForms::Cria(const QString& nome, QWidget* parent) const {
    auto it = forms_.constFind(nome);
    if (it == forms_.constEnd()) return nullptr;
    QWidget* w = (*it)(parent);
    // The factory may return null; only a created form gets the registered name.
    if (w) w->setObjectName(nome);
    return w;
}

int RegistroForms::Executa(const QString& nome, QWidget* form, const QVariantList& argumentos, int padrao) const {
    auto it = rotinas_.constFind(nome);
    // An unregistered name gives `padrao` without running anything.
    return it == rotinas_.constEnd() ? padrao : (*it)(form, argumentos);
}

} // namespace zorv
