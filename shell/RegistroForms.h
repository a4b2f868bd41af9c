#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QWidget;

namespace zorv {

// The rights a window needs on a table it reads or writes: the bits of Permissao's mask.
enum DireitoTabela { DireitoVer = 2, DireitoIncluir = 4, DireitoAlterar = 8, DireitoExcluir = 16 };
struct TabelaDaJanela {
    QString tabela;
    int direitos = DireitoVer;
};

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

    // `tabelas`: the tables the form reads or writes and the rights it needs on each, when its
    // registration states them (the shell knows those of the program's other windows).
    void RegistraForm(const QString& nome, Fabrica fabrica, QList<TabelaDaJanela> tabelas = {});
    void RegistraRotina(const QString& nome, Rotina rotina);
    void Remove(const QString& nome);

    bool TemForm(const QString& nome) const { return forms_.contains(nome); }
    bool TemRotina(const QString& nome) const { return rotinas_.contains(nome); }
    // The names of the registered forms, in no particular order.
    QStringList Forms() const { return forms_.keys(); }
    // The tables the registration of the form named stated; empty when it stated none.
    QList<TabelaDaJanela> Tabelas(const QString& nome) const { return tabelas_.value(nome); }
    // A new form, or null when none is registered under the name. The factory's exceptions
    // pass to the caller.
    QWidget* Cria(const QString& nome, QWidget* parent) const;
    // Runs the routine; `padrao` when it is not registered.
    int Executa(const QString& nome, QWidget* form, const QVariantList& argumentos = {}, int padrao = 0) const;

private:
    QHash<QString, Fabrica> forms_;
    QHash<QString, Rotina> rotinas_;
    QHash<QString, QList<TabelaDaJanela>> tabelas_;
};

} // namespace zorv
