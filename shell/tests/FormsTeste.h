/*
 * Three QWidget doubles of FormContract, each overriding only part of the contract. The record
 * form's overrides read public fields that a test writes directly, and its action methods leave
 * traces in fields the test checks afterwards. The report form returns type 14 and a preview that
 * the test supplies. The job counts live instances and executions in static counters shared by
 * every instance.
 */
#pragma once
// Forms for the main window's tests: a record form whose contract members a test sets, a
// report window with a preview, and a job; registered under names the menus know.
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "FormContract.h"
#include "RegistroForms.h"

namespace zorv::teste {

class FormRegistroTeste : public QWidget, public FormContract {
public:
    explicit FormRegistroTeste(QWidget* parent = nullptr) : QWidget(parent) {
        auto* caixa = new QVBoxLayout(this);
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtCp(1)"));
        caixa->addWidget(campo);
        resize(300, 200);
    }
    int vgTipo() const override { return tipo; }
    int vgCaracteristica() const override { return 1; }
    int vgSituacao() const override { return situacao; }
    void SetVgSituacao(int s) override { situacao = s; }
    bool vgTemInclusao() const override { return true; }
    bool vgTemExclusao() const override { return true; }
    bool vgEmBrowse() const override { return emBrowse; }
    bool vgTemBrowse() const override { return true; }
    GListV* grdBrowse() const override { return grade; }
    GRecordSet* vgTb() const override { return tb; }
    QWidget* Painel0() const override { return painel; }
    short vgRepeticao() const override { return repeticao; }
    short vgIndEmUso() const override { return indice; }
    void SetVgIndEmUso(short v) override { indice = v; }
    // Flips between -1 and 0; any other value, such as 5, becomes -1. Each call adds one to
    // toggles.
    void LigaDesligaRepeticao() override { repeticao = repeticao == -1 ? 0 : -1; ++toggles; }
    // Keeps every code in call order in codigos, ignores the short* argument and returns an empty
    // string.
    QString Executar(int codigo, short*) override {
        codigos << codigo;
        return {};
    }

    int tipo = 1;
    int situacao = 1;
    bool emBrowse = false;
    short repeticao = 0;
    short indice = 1;
    int toggles = 0;
    GListV* grade = nullptr;
    GRecordSet* tb = nullptr;
    QWidget* painel = nullptr;
    QList<int> codigos;
    // Has no initializer, but the constructor always sets it.
    QLineEdit* campo;
};

class FormRelatorioTeste : public QWidget, public FormContract {
public:
    explicit FormRelatorioTeste(QWidget* parent = nullptr) : QWidget(parent) { resize(300, 200); }
    int vgTipo() const override { return 14; }
    bool vgVisivel() const override { return visivel; }
    QWidget* vgFP() const override { return preview; }
    bool visivel = true;
    // QPointer turns null once the preview widget is deleted, so vgFP then returns nullptr.
    QPointer<QWidget> preview;
};

class TarefaTeste : public QWidget, public FormContract {
public:
    explicit TarefaTeste(QWidget* parent = nullptr) : QWidget(parent) { ++vivas; }
    ~TarefaTeste() override { --vivas; }
    void ProssegueExecucao() override { ++execucoes; }
    // Shared across instances and tests; nothing here resets them.
    static inline int vivas = 0;
    static inline int execucoes = 0;
};

} // namespace zorv::teste
