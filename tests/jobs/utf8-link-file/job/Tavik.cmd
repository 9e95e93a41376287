[Convert]
CtrlFile=一覧.txt
