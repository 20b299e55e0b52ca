<?php header("Content-type: text/vnd.wap.wml"); ?>

<?php /* <?xml in a comment of the script does not count */ ?>
<?xml version="1.0"?>
<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">
<wml>
  <card id="news" title="<?=$title?>">
    <p><?php $i--; echo "<!--" . $i . "-->"; ?></p>
    <p><a href="read.php?id=<?php echo $id; ?>">Read</a> <?=$count?></p>
  </card>
</wml>
