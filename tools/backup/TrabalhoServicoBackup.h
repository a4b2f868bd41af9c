#pragma once
#include <QObject>
#include <functional>
#include <memory>

namespace zorv {

// Runs the calls to the service manager off the window's thread: the service manager may take
// up to two minutes to answer (or wait for an authentication prompt), and the window must
// stay responsive meanwhile. Each job runs on a thread of its own and hands back a step that
// runs later on this object's thread, through its event queue; once this object is gone the
// step is dropped, so a late answer never reaches a closed window.
class TrabalhoServicoBackup : public QObject {
    Q_OBJECT
public:
    using Resposta = std::function<void()>;
    using Trabalho = std::function<Resposta()>;

    explicit TrabalhoServicoBackup(QObject* parent = nullptr);
    ~TrabalhoServicoBackup() override;

    void Executa(Trabalho trabalho);

private:
    struct Destino;
    std::shared_ptr<Destino> destino_;
};

} // namespace zorv
