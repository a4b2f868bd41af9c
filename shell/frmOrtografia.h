#pragma once
#include <QDialog>
#include <QRegularExpressionMatch>
#include <QSet>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zorv {

class Ortografia;

// The spelling dialog: each misspelt word of the text in turn, with its suggestions; the
// user replaces it, ignores it (every occurrence) or closes the dialog.
class frmOrtografia : public QDialog {
    Q_OBJECT
public:
    frmOrtografia(const QString& texto, const Ortografia& ortografia, QWidget* parent = nullptr);

    // The text with the replacements made so far.
    QString Texto() const { return texto_; }
    // The misspelt word shown; empty when the text holds no more.
    QString PalavraAtual() const;

    void Substitui();
    void Ignora();

private:
    void Proxima(int inicio);
    const Ortografia& ortografia_;
    QString texto_;
    QSet<QString> ignoradas_;
    int pos_ = -1;
    int tam_ = 0;
    QLabel* labPalavra_;
    QLineEdit* txtTroca_;
    QListWidget* lstSugestoes_;
    QPushButton* botSubstitui_;
    QPushButton* botIgnora_;
};

} // namespace zorv
