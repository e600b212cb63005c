#include "platform/com/com.h"
#include "platform/forms/xpmenu/MenuIconSkin.h"
#include "tests/harness/harness.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

class MenuIconSkinTest : public qbtest::ProgramFolderTest
{
};

TEST_F(MenuIconSkinTest, RegistersAsAComponentAndPutsIconsOnMenuItems)
{
    ASSERT_TRUE(copyFromDist("XPmenu.so"));
    QString error;
    ASSERT_EQ(com::RegisterServer(appPath() + "/XPmenu.so", false, &error), com::S_OK) << error.toStdString();
    auto skin = com::CreateObject<_MenuIconSkin>(xpmenu::kProgId, &error);
    ASSERT_TRUE(skin) << error.toStdString();

    QWidget window;
    QMenu menu;
    QAction* item = menu.addAction("新建学科");
    const QIcon before = item->icon();
    EXPECT_FALSE(skin->MenuImages()) << "nothing to draw on before Attach";
    ASSERT_TRUE(skin->Attach(&window));
    EXPECT_EQ(skin->AttachedWindow(), &window);
    {
        auto images = skin->MenuImages();
        ASSERT_TRUE(images);
        QPixmap px(16, 16);
        px.fill(Qt::red);
        EXPECT_TRUE(images->SetMenuImage(item, QIcon(px)));
        EXPECT_FALSE(images->SetMenuImage(nullptr, QIcon(px)));
    }
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_TRUE(item->isIconVisibleInMenu());
    skin->Detach();
    EXPECT_TRUE(item->icon().isNull()) << "Detach takes its icons back";
    EXPECT_EQ(skin->AttachedWindow(), nullptr);
    EXPECT_TRUE(before.isNull());
}
