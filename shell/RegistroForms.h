#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QWidget;

namespace zorv {

// The forms and routines the main window's menus reach, registered by name by the libraries
// that build them. A menu entry whose form or routine is not registered is disabled.
class RegistroForms {
public:
    // Creates the form named (its object name is set to that name by the registry).
    using Fabrica = std::function<QWidget*(QWidget* parent)>;
    // A routine on a form (the active one; null when none) with its arguments; the answer is
    // the routine's own (ConfirmaSaida: non-zero when the user chose to stay).
    using Rotina = std::function<int(QWidget* form, const QVariantList& argumentos)>;

    static RegistroForms& Instancia();

    void RegistraForm(const QString& nome, Fabrica fabrica);
    void RegistraRotina(const QString& nome, Rotina rotina);
    void Remove(const QString& nome);

    bool TemForm(const QString& nome) const { return forms_.contains(nome); }
    bool TemRotina(const QString& nome) const { return rotinas_.contains(nome); }
    // The names of the registered forms, in no particular order.
    QStringList Forms() const { return forms_.keys(); }
    // A new form, or null when none is registered under the name. The factory's exceptions
    // pass to the caller.
    QWidget* Cria(const QString& nome, QWidget* parent) const;
    // Runs the routine; `padrao` when it is not registered.
    int Executa(const QString& nome, QWidget* form, const QVariantList& argumentos = {}, int padrao = 0) const;

private:
    QHash<QString, Fabrica> forms_;
    QHash<QString, Rotina> rotinas_;
};

} // namespace zorv
