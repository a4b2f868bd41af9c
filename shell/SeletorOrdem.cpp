/*
 * Builds a text field, its background label and a list button on the parent widget, and hands all
 * three to one FormataCampos object that does the formatting and list work. SeletorOrdem passes
 * its list calls straight through and re-emits FormataCampos' Alterado signal as its own.
 */
#include "SeletorOrdem.h"

#include <QLabel>
#include <QLineEdit>

#include "FormataCampos.h"
#include "GBotao.h"

namespace zorv {

namespace {
constexpr int kFiguraLista = 3;
constexpr int kBotaoLista = 2;
} // namespace

SeletorOrdem::SeletorOrdem(QWidget* pai) : QObject(pai) {
    // The widgets are children of pai and are deleted along with it; campo_ is a child of this
    // object.
    labFdo0_ = new QLabel(pai);
    labFdo0_->setObjectName(QStringLiteral("labFdo0"));
    txtCp0_ = new QLineEdit(pai);
    txtCp0_->setObjectName(QStringLiteral("txtCp(0)"));
    // It takes the room the toolbar leaves, down to a narrow field on a small screen, so the
    // toolbar (and the main window) fits it.
    txtCp0_->setMinimumWidth(50);
    botLista_ = new GBotao(pai);
    botLista_->setObjectName(QStringLiteral("bottxtCampo0(2)"));
    botLista_->SetPicture(GFigura::DeRecurso(kFiguraLista));
    botLista_->setFixedSize(18, 22);
    botLista_->ModoExecucao();
    campo_ = new FormataCampos(this);
    campo_->SetCtPri(txtCp0_);
    campo_->SetCtFdo(labFdo0_);
    // The button is bound at index kBotaoLista of FormataCampos' button slots.
    campo_->SetCtBot(kBotaoLista, botLista_);
    campo_->SetDataType(FormataCampos::Texto);
    campo_->SetMask(QString());
    // Signal-to-signal connection, so every change the field reports reaches SeletorOrdem's
    // listeners.
    connect(campo_, &FormataCampos::Alterado, this, &SeletorOrdem::Alterado);
}

SeletorOrdem::~SeletorOrdem() = default;

QString SeletorOrdem::Text() const { return campo_->Text(); }
// Answers -1 for an empty list, whatever index FormataCampos holds.
int SeletorOrdem::ListIndex() const { return ListCount() ? campo_->ListIndex() : -1; }
void SeletorOrdem::SetListIndex(int i) { campo_->SetListIndex(i); }
int SeletorOrdem::ListCount() const { return campo_->ListCount(); }
QString SeletorOrdem::List(int i) const { return campo_->List(i); }
void SeletorOrdem::AddItem(const QString& texto) { campo_->AddItem(texto); }
void SeletorOrdem::RemoveItem(int i) { campo_->RemoveItem(i); }
void SeletorOrdem::Clear() { campo_->Clear(); }

// Only the field and the button change state; the label is left as it is.
void SeletorOrdem::SetEnabled(bool ligado) {
    txtCp0_->setEnabled(ligado);
    botLista_->SetEnabled(ligado);
}

void SeletorOrdem::Finaliza() { campo_->Finalize(); }

} // namespace zorv
