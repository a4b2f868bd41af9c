#pragma once
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

namespace zorv {

class FormataCampos;
class GBotao;

// The order selector of the toolbar: the text field txtCp(0) with its background label and
// list button, driven by one field controller whose list holds the order names.
class SeletorOrdem : public QObject {
    Q_OBJECT
public:
    explicit SeletorOrdem(QWidget* pai);
    ~SeletorOrdem() override;

    QLineEdit* Campo() const { return txtCp0_; }
    GBotao* BotaoLista() const { return botLista_; }
    FormataCampos* Controlador() const { return campo_; }

    QString Text() const;
    int ListIndex() const;
    void SetListIndex(int i);
    int ListCount() const;
    QString List(int i) const;
    void AddItem(const QString& texto);
    void RemoveItem(int i);
    void Clear();
    void SetEnabled(bool ligado);
    void Finaliza();

signals:
    // The user changed the choice (after the controller handled the change).
    void Alterado();

private:
    QLineEdit* txtCp0_;
    QLabel* labFdo0_;
    GBotao* botLista_;
    FormataCampos* campo_;
};

} // namespace zorv
