/*
 * Walks its own copy of the given text, stopping at each word that Ortografia does not accept and
 * the user has not ignored, and shows that word with its suggestions. Proxima searches from an
 * offset and refreshes every control. Substitui and Ignora each act on the current word, then
 * resume the search just past it. Texto returns the edited copy.
 */
#include "frmOrtografia.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "Ortografia.h"

namespace zorv {

frmOrtografia::frmOrtografia(const QString& texto, const Ortografia& ortografia, QWidget* parent)
    : QDialog(parent), ortografia_(ortografia), texto_(texto) {
    setObjectName(QStringLiteral("frmOrtografia"));
    setWindowTitle(QStringLiteral("Ortografia"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Não encontrada:")), 0, 0);
    labPalavra_ = new QLabel;
    labPalavra_->setObjectName(QStringLiteral("labPalavra"));
    grade->addWidget(labPalavra_, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Trocar por:")), 1, 0);
    txtTroca_ = new QLineEdit;
    txtTroca_->setObjectName(QStringLiteral("txtTroca"));
    grade->addWidget(txtTroca_, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Sugestões:")), 2, 0, Qt::AlignTop);
    lstSugestoes_ = new QListWidget;
    lstSugestoes_->setObjectName(QStringLiteral("lstSugestoes"));
    grade->addWidget(lstSugestoes_, 2, 1);
    botSubstitui_ = new QPushButton(QStringLiteral("&Substituir"));
    botSubstitui_->setObjectName(QStringLiteral("botSubstitui"));
    botIgnora_ = new QPushButton(QStringLiteral("&Ignorar"));
    botIgnora_->setObjectName(QStringLiteral("botIgnora"));
    auto* botFecha = new QPushButton(QStringLiteral("&Fechar"));
    botFecha->setObjectName(QStringLiteral("botFecha"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(botSubstitui_);
    botoes->addWidget(botIgnora_);
    botoes->addWidget(botFecha);
    botoes->addStretch();
    grade->addLayout(botoes, 0, 2, 3, 1);
    // Selecting a suggestion copies it into the replacement box, so the first suggestion, which
    // Proxima selects, is the default replacement.
    connect(lstSugestoes_, &QListWidget::currentTextChanged, txtTroca_, &QLineEdit::setText);
    connect(botSubstitui_, &QPushButton::clicked, this, &frmOrtografia::Substitui);
    connect(botIgnora_, &QPushButton::clicked, this, &frmOrtografia::Ignora);
    connect(botFecha, &QPushButton::clicked, this, &QDialog::accept);
    // Searches from offset 0, so the dialog opens on the first word not accepted.
    Proxima(0);
}

QString frmOrtografia::PalavraAtual() const { return pos_ < 0 ? QString() : texto_.mid(pos_, tam_); }

void frmOrtografia::Proxima(int inicio) {
    // A word is a run of letters and combining marks, optionally joined by single hyphens.
    // "guarda-chuva" is one match, while "a--b" gives "a" and then "b".
    static const QRegularExpression palavra(QStringLiteral("[\\p{L}\\p{M}]+(?:-[\\p{L}\\p{M}]+)*"));
    auto it = palavra.globalMatch(texto_, inicio);
    // -1 means no word remains; it stays so when the loop finds nothing, which also disables both
    // action buttons.
    pos_ = -1;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Ignored words match by exact text, so a different capitalisation is checked again.
        if (ignoradas_.contains(m.captured()) || ortografia_.Correta(m.captured())) continue;
        pos_ = int(m.capturedStart());
        tam_ = int(m.capturedLength());
        break;
    }
    lstSugestoes_->clear();
    txtTroca_->clear();
    labPalavra_->setText(PalavraAtual());
    botSubstitui_->setEnabled(pos_ >= 0);
    botIgnora_->setEnabled(pos_ >= 0);
    if (pos_ < 0) return;
    lstSugestoes_->addItems(ortografia_.Sugestoes(PalavraAtual()));
    if (lstSugestoes_->count() > 0) lstSugestoes_->setCurrentRow(0);
}

void frmOrtografia::Substitui() {
    if (pos_ < 0) return;
    const QString troca = txtTroca_->text();
    texto_.replace(pos_, tam_, troca);
    // The search resumes after the inserted text, so the replacement itself is not rechecked. A
    // word at 10 of length 5 replaced by "ab" resumes at 12; an empty replacement simply deletes
    // the word.
    Proxima(pos_ + int(troca.size()));
}

void frmOrtografia::Ignora() {
    if (pos_ < 0) return;
    ignoradas_.insert(PalavraAtual());
    // The word goes into the ignored set, so its later occurrences are skipped too.
    Proxima(pos_ + tam_);
}

} // namespace zorv
