// Saves pictures of the document manager on the sample library: shots <folder>.
#include "resources/frmWgs.h"
#include "resources/tests/resources_fixture.h"

#include <QDir>
#include <QFile>

using namespace zytest;

namespace {

class Shots : public ResourcesTest
{
};

} // namespace

TEST_F(Shots, DocumentManager)
{
    QFile::copy(qbtest::ShippedDir() + "/data/初中物理资源.QBD", dataPath() + "/初中物理资源.QBD");
    QFile(dataPath() + "/初中物理资源.QBD").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    frmWgs* w = openManager("初中物理");
    ASSERT_TRUE(w);
    const QString out = qEnvironmentVariable("QB_SHOTS", QDir::tempPath());
    forms::Node* n = findNode(w->TreeView1, "实验报告");
    w->TreeView1->SelectedItem(n);
    w->TreeView1_NodeClick(n);
    w->ListView1_ItemClick(w->ListView1->ListItems().Item(1));
    w->grab().save(out + "/frmWgs.png");
}
