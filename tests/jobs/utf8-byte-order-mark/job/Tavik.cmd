[Convert]
CtrlFile=リスト.txt
NoHeader=0
