/*
 * Wraps a Hunspell checker built from a dictionary's .aff and .dic files, and runs the spelling
 * dialog over a text control. An Ortografia without both files holds no checker: every word then
 * counts as correct and no suggestions come. CorrigeOrtografia builds one with the default
 * dictionary, reads the control's plain text, runs frmOrtografia modally and writes the dialog's
 * text back only when it changed.
 */
#include "Ortografia.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <hunspell/hunspell.hxx>

#include "CaixaMensagem.h"
#include "Recursos.h"
#include "frmOrtografia.h"

namespace zorv {

namespace {
constexpr int kMsgSemOrtografia = 155;
}

QString& Ortografia::DicionarioPadrao() {
    static QString caminho = QStringLiteral("/usr/share/hunspell/pt_BR");
    return caminho;
}

Ortografia::Ortografia(const QString& dicionario) {
    const QString base = dicionario.isEmpty() ? DicionarioPadrao() : dicionario;
    const QString aff = base + QStringLiteral(".aff"), dic = base + QStringLiteral(".dic");
    // Both files must exist; otherwise hunspell_ stays null and Disponivel answers false.
    if (QFile::exists(aff) && QFile::exists(dic))
        hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
}

Ortografia::~Ortografia() = default;

// Debian's pt-BR dictionary is UTF-8 (its "SET UTF-8").
bool Ortografia::Correta(const QString& palavra) const {
    return !hunspell_ || hunspell_->spell(palavra.toStdString());
}

QStringList Ortografia::Sugestoes(const QString& palavra) const {
    QStringList lista;
    if (hunspell_)
        for (const std::string& s : hunspell_->suggest(palavra.toStdString())) lista << QString::fromStdString(s);
    return lista;
}

void CorrigeOrtografia(QWidget* controle, QWidget* janelaPrincipal) {
    Ortografia ortografia;
    if (!ortografia.Disponivel()) {
        QApplication::beep();
        CaixaMensagem(CarregaResString(kMsgSemOrtografia), CAIXA_EXCLAMACAO);
        return;
    }
    auto* linha = qobject_cast<QLineEdit*>(controle);
    auto* plano = qobject_cast<QPlainTextEdit*>(controle);
    auto* rico = qobject_cast<QTextEdit*>(controle);
    // Any other kind of control is left alone, without a message.
    if (!linha && !plano && !rico) return;
    const QString texto = linha ? linha->text() : plano ? plano->toPlainText() : rico->toPlainText();
    if (janelaPrincipal) janelaPrincipal->setEnabled(false);
    frmOrtografia dialogo(texto, ortografia);
    dialogo.exec();
    if (janelaPrincipal) janelaPrincipal->setEnabled(true);
    const QString novo = dialogo.Texto();
    // The beep sounds after the dialog whether or not the text changed.
    QApplication::beep();
    if (novo == texto) return;
    if (linha) linha->setText(novo);
    else if (plano) plano->setPlainText(novo);
    else rico->setPlainText(novo);
}

} // namespace zorv
