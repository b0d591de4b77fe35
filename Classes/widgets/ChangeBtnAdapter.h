#pragma once

#include <string>
#include <vector>

#include "widgets/MyBaseAdapter.h"

// An adapter of buttons that toggle between a normal and a selected picture, one item selected
// at a time. A tap on an item selects it (its selected picture shows) and reports `selectClick`;
// a tap on the selected item deselects it and reports `upItemClick`, or `selectClick` when no
// `upItemClick` is set.
class ChangeBtnAdapter : public MyBaseAdapter {
public:
    // Over the normal pictures; the selected ones are set with setSelectedPaths.
    static ChangeBtnAdapter* create(const std::vector<std::string>& paths);
    // Over the normal pictures and the selected pictures, one of each per item.
    static ChangeBtnAdapter* create(const std::vector<std::string>& paths, const std::vector<std::string>& selected);
    bool init(const std::vector<std::string>& paths, const std::vector<std::string>& selected = {});

    ChangeBtnAdapter();

    // A Button of the normal picture.
    EventSprite* getItem(int index) override;
    // The screen's click is reported as `selectClick`; the list's own item click is the routing below.
    void setItemClick(const ItemClick& click) override;
    // The selected item shows its normal picture again and nothing is selected; no report.
    virtual void click();
    virtual void setUpItemClick(const ItemClick& click);

    // The routing of a tap on item `index` of `list`.
    void chaneBtnClick(EventSprite* item, int index, MyScollView* list);

    void setSelectedPaths(const std::vector<std::string>& selected) { selectedPaths = selected; }
    const std::vector<std::string>& getSelectedPaths() const { return selectedPaths; }
    // -1 when nothing is selected.
    int getSelectedIndex() const { return selectedIndex; }

protected:
    // The item sprite at `index` of the list; nullptr when there is none.
    static EventSprite* itemOf(MyScollView* list, int index);
    // The sprite takes the picture of a sprite made from `path`; a picture that cannot be read
    // leaves it as it is.
    static void showPicture(EventSprite* item, const std::string& path);

    std::vector<std::string> selectedPaths;
    int selectedIndex = -1;
    ItemClick selectClick;
    ItemClick upItemClick;
};
