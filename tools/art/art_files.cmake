# The built-in pictures the generator draws, by file name.
set(ORVANE_ART_FILES
  background.jpg imgg.jpg imgh.jpg imgt.jpg imgy.jpg imgn.jpg
  imgcmd1.bmp imgcmd2.bmp imgcmd3.bmp imgcmd11.bmp imgcmd22.bmp imgcmd33.bmp imgcmd4.bmp imgcmd44.bmp
  imghelphide.bmp imgbai.jpg img_ci.jpg
  Image1.bmp Image2.bmp Image3.bmp Image4.bmp
  icon.png daisies.jpg livingroom.jpg)
foreach(letter a b c d e f g h i j k l m n o p q r s t u v w x y)
  list(APPEND ORVANE_ART_FILES marker_${letter}.gif)
endforeach()
